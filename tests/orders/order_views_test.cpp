/*
 * Checks the layout and look of five order views stacked on one screen 320 points wide. The
 * fixture adds the filter bar, the order row buttons, the express row, the summary row and the
 * rule block in that order, each pinned full width and 10 points below the previous view (the
 * first below the top layout guide). Only the bar and the rule block receive a fixed height; the
 * other views keep their own. The tests then compare titles, colours, selection state and exact
 * frames, including what happens after labels are filled in.
 */
#include "orders/bill_detail_order_rule_views.h"
#include "orders/bill_filter_view.h"
#include "orders/whole_bill_row_views.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "tests/orders/orders_fixture.h"
#include "widgets/orange_button_view.h"

namespace {

// Heights the fixture gives the filter bar and the rule block; the tests also use the bar height
// to find its vertical centre.
constexpr double kFilterBarHeight = 40;
constexpr double kRuleBlockHeight = 220;
constexpr double kSpacing = 10;

// The five order views stacked on one screen, as a host would place them; the bar and the rule
// block get a height, the rows keep their own.
class OrderViews : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // The five views are created as member initializers before SetUp runs, so they exist when
        // SetUp places them.
        auto screen = ui::ViewController::create<ui::ViewController>();
        show(screen);
        ui::View* root = screen->view();
        root->setBackgroundColor(ui::Color::lightGrayColor());
        // The array's order is the top-to-bottom order on screen.
        const std::pair<ui::View*, double> stack[] = {
            {filter, kFilterBarHeight}, {buttons, 0}, {express, 0}, {summary, 0}, {rules, kRuleBlockHeight}};
        ui::View* previous = nullptr;
        for (const auto& [view, height] : stack) {
            // Autoresizing is turned off so the constraints alone decide the frames the tests
            // read.
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            root->addSubview(view);
            ui::makeConstraints(view, [&](ui::ConstraintMaker& make) {
                // previous is null only for the first view, which is therefore anchored to the
                // layout guide instead.
                if (previous) {
                    make.top.equalTo(previous->bottom()).offset(kSpacing);
                } else {
                    make.top.equalTo(screen->topLayoutGuide()->bottom()).offset(kSpacing);
                }
                make.leading.equalTo(root);
                make.trailing.equalTo(root);
                // A height of 0 in the stack means no height constraint, so the view keeps its own
                // height.
                if (height > 0) {
                    make.height.equalTo(height);
                }
            });
            previous = view;
        }
        // Layout is run once here, so every test starts from settled frames.
        driver::settle();
    }

    // The order here matches the expected title list 全部 … 未消费.
    [[nodiscard]] QList<BillFilterButtonView*> filterButtons() const {
        return {filter->wholeButtonView(), filter->unFetchedButtonView(), filter->alreadyFetchedButtonView(),
                filter->alreadyConsumedButtonView(), filter->unConsumedButtonView()};
    }
    // Exactly the button at `selected` is selected, on white with an orange title; the others show
    // the orange bar through with white titles.
    void expectOnlySelected(int selected) const {
        // Checks selection, background and title colour for every button, so a wrong selection
        // anywhere in the bar fails.
        const QList<BillFilterButtonView*> buttons = filterButtons();
        for (int i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(buttons[i]->billFilterButton()->currentTitle().toStdString());
            ui::Button* button = buttons[i]->billFilterButton();
            EXPECT_EQ(button->isSelected(), i == selected);
            EXPECT_EQ(button->backgroundColor(),
                      i == selected ? ui::Color::whiteColor() : ui::Color::clearColor());
            EXPECT_EQ(button->currentTitleColor(),
                      i == selected ? ui::Color::orangeColor() : ui::Color::whiteColor());
        }
    }

    BillFilterView* filter = new BillFilterView();
    WholeBillTableButtonsView* buttons = new WholeBillTableButtonsView();
    WholeBillExpressView* express = new WholeBillExpressView();
    WholeBillTableSummaryView* summary = new WholeBillTableSummaryView();
    BillDetailOrderRuleContentView* rules = new BillDetailOrderRuleContentView();
};

TEST_F(OrderViews, TheFilterBarKeepsExactlyTheTappedButtonSelected) {
    QStringList titles;
    for (BillFilterButtonView* button : filterButtons()) {
        titles << button->billFilterButton()->currentTitle();
    }
    EXPECT_EQ(titles, QStringList({"全部", "未领取", "已领取", "已消费", "未消费"}));
    EXPECT_EQ(filter->backgroundColor(), ui::Color::orangeColor());
    expectOnlySelected(0);
    driver::saveScreenshot(_window.get(), "order-views");

    // The button's own flip runs before the bar's choice: a tap on the selected one leaves it selected.
    for (const int tapped : {0, 3, 3, 1, 4, 0}) {
        SCOPED_TRACE(tapped);
        driver::tap(filterButtons()[tapped]->billFilterButton());
        driver::settle();
        expectOnlySelected(tapped);
    }
    driver::saveScreenshot(_window.get(), "order-views-filter-all");
    driver::tap(filter->alreadyFetchedButtonView()->billFilterButton());
    driver::settle();
    driver::saveScreenshot(_window.get(), "order-views-filter-fetched");

    // One row of equal buttons, one point apart and from both ends, each 30 points high, centred.
    const QList<BillFilterButtonView*> row = filterButtons();
    // Six 1-point gaps (outer edges plus four between buttons) leave 320 − 6 = 314 points, so each
    // button is 62.8 wide. The first starts at x = 1, each next one 1 point after the previous
    // right edge, and the last ends at 319.
    double left = 1;
    for (BillFilterButtonView* button : row) {
        EXPECT_EQ(button->frame().left(), left);
        EXPECT_EQ(button->frame().width(), (320 - 6) / 5.0);
        EXPECT_EQ(button->frame().height(), 30);
        // The bar is 40 high, so each 30-high button is centred at y = 20.
        EXPECT_EQ(button->frame().center().y(), kFilterBarHeight / 2);
        EXPECT_EQ(button->billFilterButton()->frame(), button->bounds());
        left = button->frame().right() + 1;
    }
    EXPECT_EQ(row.last()->frame().right(), 320 - 1);
}

TEST_F(OrderViews, OrderRowsHoldTheirButtonsAndLabelsAtTheirEdges) {
    const struct {
        WholeBillButtonView* view;
        const char* title;
        double left;
    } actions[] = {{buttons->removeOrderButtonView(), "删除订单", 320 - 8 - 3 * 70 - 2 * 4},
                   {buttons->appendCommentButtonView(), "追加评论", 320 - 8 - 2 * 70 - 4},
                   {buttons->seeCargoFlow(), "查看物流", 320 - 8 - 70}};
    EXPECT_EQ(buttons->frame().height(), 30);
    for (const auto& action : actions) {
        SCOPED_TRACE(action.title);
        ui::Button* button = action.view->wholeBillButton();
        EXPECT_EQ(button->currentTitle(), action.title);
        EXPECT_EQ(button->currentTitleColor(), ui::Color::orangeColor());
        EXPECT_EQ(button->borderColor(), ui::Color::orangeColor());
        EXPECT_EQ(button->borderWidth(), 0.5);
        // A 25-high button at y = 2.5 sits centred in the 30-high row.
        EXPECT_EQ(action.view->frame(), QRectF(action.left, 2.5, 70, 25));
        EXPECT_EQ(button->frame(), action.view->bounds());
    }

    EXPECT_EQ(express->frame().height(), 30);
    EXPECT_EQ(express->expressFixLabel()->text(), "快递：");
    // The express label starts empty; it is filled in below so its frame can be checked with text
    // present.
    EXPECT_TRUE(express->expressLabel()->text().isEmpty());
    express->expressLabel()->setText("顺丰速运");
    summary->statusLabel()->setText("等待自取");
    summary->totalMoneyLabel()->setText("99元");
    driver::settle();
    driver::saveScreenshot(_window.get(), "order-views-filled");
    EXPECT_EQ(express->expressLabel()->frame().right(), 320 - 8);
    // The fixed label ends exactly where the value label begins, and the value label ends 8 points
    // from the right edge.
    EXPECT_EQ(express->expressFixLabel()->frame().right(), express->expressLabel()->frame().left());

    EXPECT_EQ(summary->frame().height(), 30);
    EXPECT_EQ(summary->totalMoneyFixLabel()->text(), "合计：");
    EXPECT_EQ(summary->statusLabel()->frame().left(), 8);
    EXPECT_EQ(summary->totalMoneyLabel()->frame().right(), 320 - 8);
    EXPECT_EQ(summary->totalMoneyFixLabel()->frame().right(), summary->totalMoneyLabel()->frame().left());
    // Every subview of both rows is centred at y = 15, half of the row height of 30.
    for (ui::View* row : {static_cast<ui::View*>(express), static_cast<ui::View*>(summary)}) {
        for (ui::View* label : row->subviews()) {
            EXPECT_EQ(label->frame().center().y(), 15);
        }
    }
}

TEST_F(OrderViews, TheRuleBlockStacksItsRowsNotesAndButton) {
    const struct {
        BillDetailOrderRuleContentCellView* row;
        const char* title;
    } rows[] = {{rules->effectView(), "有效期："},
                {rules->takenTimeView(), "领取时间："},
                {rules->takenPlaceView(), "领取地点："},
                {rules->appointmentInfoView(), "预约信息："}};
    // The four rows are 20 high each, at y = 0, 20, 40 and 60, so the usage block starts at 80.
    double top = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        EXPECT_EQ(r.row->frame(), QRectF(0, top, 320, 20));
        EXPECT_EQ(r.row->fixLabel()->text(), r.title);
        EXPECT_TRUE(r.row->contentLabel()->text().isEmpty());
        EXPECT_EQ(r.row->fixLabel()->frame().left(), 8);
        top += 20;
    }
    BillDetailOrderRuleUsageContentCellView* usage = rules->usageView();
    EXPECT_EQ(usage->frame(), QRectF(0, 80, 320, 80));
    EXPECT_EQ(usage->usageFixLabel()->text(), "使用须知：");
    EXPECT_EQ(usage->usageFixLabel()->frame().topLeft(), QPointF(8, 4));
    const ui::Label* notes[] = {usage->usageLabelTop(), usage->usageLabelMid(), usage->usageLabelBottom()};
    EXPECT_EQ(notes[0]->text(), "——每天商品数量有限，请抢到的顾客及时领取");
    EXPECT_EQ(notes[1]->text(), "——如果超过预约时间2个小时，请重新抢购");
    EXPECT_EQ(notes[2]->text(), "——商家提供免费停车位");
    // Each note starts 4 points below the bottom of the element above it, and the last one must
    // end within the usage block's 80 points.
    double previousBottom = usage->usageFixLabel()->frame().bottom();
    for (const ui::Label* note : notes) {
        EXPECT_EQ(note->frame().topLeft(), QPointF(8, previousBottom + 4));
        previousBottom = note->frame().bottom();
    }
    EXPECT_LE(previousBottom, 80);

    const QRectF button = rules->watchDetailButtonView()->frame();
    EXPECT_EQ(rules->watchDetailButtonView()->orangeButton()->currentTitle(), "查看商品图文详情");
    // The button's top is at 172; 160 wide and centred at x = 160, it spans 80 to 240.
    EXPECT_EQ(button.top(), 172);
    EXPECT_EQ(button.width(), 160);
    EXPECT_EQ(button.center().x(), 160);

    // Once text is set, the content label starts at the fixed label's right edge and ends 8 points
    // from the screen's right edge.
    rules->effectView()->contentLabel()->setText("抢购成功后14天内到店使用");
    driver::settle();
    EXPECT_EQ(rules->effectView()->contentLabel()->frame().left(),
              rules->effectView()->fixLabel()->frame().right());
    EXPECT_EQ(rules->effectView()->contentLabel()->frame().right(), 320 - 8);
}

} // namespace
