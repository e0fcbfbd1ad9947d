#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the sign-in and account screens, named once.
namespace AccountStyle {

inline constexpr double kActionTitleFontSize = 16;
inline constexpr double kLoginButtonCornerRadius = 16;
inline constexpr double kFormButtonCornerRadius = 18;
inline constexpr double kForgetPasswordFontSize = 14;
inline constexpr double kAgreementFontSize = 12;
inline constexpr double kResetHintFontSize = 12;
inline constexpr double kRecoveryHintFontSize = 11;
inline constexpr double kRecoveryHintLineHeightMultiple = 1.4;

// The navigation bar of the login screen: the platform's orange with white items and title.
[[nodiscard]] inline QColor barTint() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QColor barItems() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QColor rootBackground() {
    return ui::Color::whiteColor();
}
// "忘记密码？".
[[nodiscard]] inline QColor forgetPasswordGray() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.403922, 0.403922, 0.403922, 1.0);
}
// The hints of the recovery screens.
[[nodiscard]] inline QColor hintGray() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.301961, 0.301961, 0.301961, 1.0);
}
// "已阅读并同意".
[[nodiscard]] inline QColor agreementGray() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.203922, 0.203922, 0.203922, 1.0);
}
// "用户协议" and "已有账户，直接登陆".
[[nodiscard]] inline QColor linkOrange() {
    return ui::Color::colorWithRedGreenBlueAlpha(1.0, 0.32549, 0.031373, 1.0);
}

[[nodiscard]] inline QFont lightFont(double size) {
    return ui::Font::fontWithNameSize(QStringLiteral("STHeitiSC-Light"), size);
}
// The curly quotation marks of the recovery hint.
[[nodiscard]] inline QFont quoteFont(double size) {
    return ui::Font::fontWithNameSize(QStringLiteral("AvenirNext-Regular"), size);
}

} // namespace AccountStyle
