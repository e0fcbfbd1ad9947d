#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class Label;
}
class OrangeButtonView;

// One line of the order rules: a fixed title and its value, which stays empty until a host sets it.
class BillDetailOrderRuleContentCellView : public ui::View {
    Q_OBJECT

public:
    explicit BillDetailOrderRuleContentCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* fixLabel();
    [[nodiscard]] ui::Label* contentLabel();

    void updateConstraints() override;

private:
    ui::Label* _fixLabel = nullptr;
    ui::Label* _contentLabel = nullptr;
    bool _didSetupConstraints = false;
};

// "使用须知：" and the three usage notes under it.
class BillDetailOrderRuleUsageContentCellView : public ui::View {
    Q_OBJECT

public:
    explicit BillDetailOrderRuleUsageContentCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* usageFixLabel();
    [[nodiscard]] ui::Label* usageLabelTop();
    [[nodiscard]] ui::Label* usageLabelMid();
    [[nodiscard]] ui::Label* usageLabelBottom();

    void updateConstraints() override;

private:
    ui::Label* _usageFixLabel = nullptr;
    ui::Label* _usageLabelTop = nullptr;
    ui::Label* _usageLabelMid = nullptr;
    ui::Label* _usageLabelBottom = nullptr;
    bool _didSetupConstraints = false;
};

// An order's rules: validity, pickup time and place, appointment, the usage notes, and a button
// to the product's picture-and-text details, which a host wires.
class BillDetailOrderRuleContentView : public ui::View {
    Q_OBJECT

public:
    explicit BillDetailOrderRuleContentView(const QRectF& frame = {});

    [[nodiscard]] BillDetailOrderRuleContentCellView* effectView();
    [[nodiscard]] BillDetailOrderRuleContentCellView* takenTimeView();
    [[nodiscard]] BillDetailOrderRuleContentCellView* takenPlaceView();
    [[nodiscard]] BillDetailOrderRuleContentCellView* appointmentInfoView();
    [[nodiscard]] BillDetailOrderRuleUsageContentCellView* usageView();
    [[nodiscard]] OrangeButtonView* watchDetailButtonView();

    void updateConstraints() override;

private:
    BillDetailOrderRuleContentCellView* _effectView = nullptr;
    BillDetailOrderRuleContentCellView* _takenTimeView = nullptr;
    BillDetailOrderRuleContentCellView* _takenPlaceView = nullptr;
    BillDetailOrderRuleContentCellView* _appointmentInfoView = nullptr;
    BillDetailOrderRuleUsageContentCellView* _usageView = nullptr;
    OrangeButtonView* _watchDetailButtonView = nullptr;
    bool _didSetupConstraints = false;
};
