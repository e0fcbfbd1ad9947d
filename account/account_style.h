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
inline constexpr double kHintFontSize = 12;
inline constexpr double kRowFontSize = 14;
inline constexpr double kEmphasisFontSize = 16;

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

// The account screens: white rows on a light-grey page, so the gaps between rows read as lines.
[[nodiscard]] inline QColor pageBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1.0);
}
[[nodiscard]] inline QColor rowBackground() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QColor rowTextGray() {
    return ui::Color::grayColor();
}
// Captions of the input rows and the change-phone code entry's border.
[[nodiscard]] inline QColor captionLightGray() {
    return ui::Color::lightGrayColor();
}
// Hints and the security level.
[[nodiscard]] inline QColor hintOrange() {
    return ui::Color::orangeColor();
}
// "点此打开手机相册" over the photo.
[[nodiscard]] inline QColor photoMentionWhite() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QFont systemFont(double size) {
    return ui::Font::systemFontOfSize(size);
}

[[nodiscard]] inline QFont lightFont(double size) {
    return ui::Font::fontWithNameSize(QStringLiteral("STHeitiSC-Light"), size);
}
// The curly quotation marks of the recovery hint.
[[nodiscard]] inline QFont quoteFont(double size) {
    return ui::Font::fontWithNameSize(QStringLiteral("AvenirNext-Regular"), size);
}

} // namespace AccountStyle
