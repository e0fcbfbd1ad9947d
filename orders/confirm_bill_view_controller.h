#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/view_controller.h"

#include <QVariantMap>

// The order confirmation after a won snatch ("确认下单"). For now it shows the product's name and
// snatch price from the snatch reply it is handed.
class ConfirmBillViewController : public ui::ViewController {
    Q_OBJECT

public:
    [[nodiscard]] const QVariantMap& triggerInfoDict() const { return _triggerInfoDict; }
    // The whole successful reply of the snatch, kept unchanged; set it before the view loads.
    void setTriggerInfoDict(const QVariantMap& triggerInfoDict) { _triggerInfoDict = triggerInfoDict; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::Label* nameLabel();
    [[nodiscard]] ui::Label* priceLabel();

private:
    QVariantMap _triggerInfoDict;
    ui::Label* _nameLabel = nullptr;
    ui::Label* _priceLabel = nullptr;
    bool _didSetupConstraints = false;
};
