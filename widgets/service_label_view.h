#pragma once

#include "platform/ui/core/view.h"

#include <functional>

namespace ui {
class Label;
class TapGestureRecognizer;
} // namespace ui

// The customer-service note: "遇到问题  联系客服" above "客服电话：" and the hotline number, in white
// 12-point text. A tap on the number runs phoneCallTapped with the number's text.
class ServiceLabelView : public ui::View {
    Q_OBJECT

public:
    explicit ServiceLabelView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* serviceLabel();
    [[nodiscard]] ui::Label* phoneFixLabel();
    [[nodiscard]] ui::Label* phoneLabel();

    void setServicePhoneCall(const QString& phone);

    [[nodiscard]] const std::function<void(const QString&)>& phoneCallTapped() const {
        return _phoneCallTapped;
    }
    void setPhoneCallTapped(std::function<void(const QString&)> block) {
        _phoneCallTapped = std::move(block);
    }

    void updateConstraints() override;

private:
    void handlePhoneTapGesture(ui::TapGestureRecognizer* recognizer);

    ui::Label* _serviceLabel = nullptr;
    ui::Label* _phoneFixLabel = nullptr;
    ui::Label* _phoneLabel = nullptr;
    std::function<void(const QString&)> _phoneCallTapped;
    bool _didSetupConstraints = false;
};
