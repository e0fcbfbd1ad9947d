#pragma once

#include "orders/order_button_view.h"

// One button of the filter bar: white title on the bar, orange on white while selected. A tap
// flips its own selection; the bar then decides which one stays selected.
class BillFilterButtonView : public OrderButtonView {
    Q_OBJECT

public:
    explicit BillFilterButtonView(const QRectF& frame = {});

    [[nodiscard]] ui::Button* billFilterButton() const { return button(); }

    void handleSelectState();
    void layoutSubviews() override;
};

// The orders' filter bar: five radio buttons on an orange strip, "全部" selected at first. The
// choice stays on the bar; nothing is told of it.
class BillFilterView : public ui::View {
    Q_OBJECT

public:
    explicit BillFilterView(const QRectF& frame = {});

    [[nodiscard]] BillFilterButtonView* wholeButtonView();
    [[nodiscard]] BillFilterButtonView* unFetchedButtonView();
    [[nodiscard]] BillFilterButtonView* alreadyFetchedButtonView();
    [[nodiscard]] BillFilterButtonView* alreadyConsumedButtonView();
    [[nodiscard]] BillFilterButtonView* unConsumedButtonView();

    void handleWholeButtonView();
    void handleUnFetchedButtonView();
    void handleAlreadyFetchedButtonView();
    void handleAlreadyConsumedButtonView();
    void handleUnConsumedButtonView();

    void updateConstraints() override;

private:
    [[nodiscard]] QList<BillFilterButtonView*> buttonViews();
    // Selects `chosen` alone and lets all five repaint.
    void selectButtonView(BillFilterButtonView* chosen);

    BillFilterButtonView* _wholeButtonView = nullptr;
    BillFilterButtonView* _unFetchedButtonView = nullptr;
    BillFilterButtonView* _alreadyFetchedButtonView = nullptr;
    BillFilterButtonView* _alreadyConsumedButtonView = nullptr;
    BillFilterButtonView* _unConsumedButtonView = nullptr;
    bool _didSetupConstraints = false;
};
