/*
 * Checks the order-confirmation screen. The fixture's open shows a BillConfirmViewController
 * through the OrdersTest base. cellAt scrolls a row into view so the table has built its cell
 * before the test reads it. The first test checks the three sections, the row heights, the headers
 * and the closing summary row, then checks that tapping its button or a row changes nothing and
 * sends no request. The second checks the receiver and address bars above the table, the gap
 * between them and the table, and the frames of the blocks inside an item cell.
 */
#include "orders/bill_confirm_view_controller.h"
#include "orders/bill_confirm_views.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "tests/orders/orders_fixture.h"
#include "widgets/delete_line_label.h"
#include "widgets/orange_button_view.h"

namespace {

class BillConfirm : public OrdersTest {
protected:
    // Shows the controller through the fixture and returns the shared pointer, so the test holds
    // it for its whole length.
    std::shared_ptr<BillConfirmViewController> open() {
        auto confirm = ui::ViewController::create<BillConfirmViewController>();
        show(confirm);
        return confirm;
    }
    // cellForRowAtIndexPath returns only cells that are built, so the row is first scrolled into
    // view without animation and driver::settle lets layout finish. Callers still check the result
    // against null.
    static ui::TableViewCell* cellAt(BillConfirmViewController* confirm, int section, int row) {
        ui::TableView* table = confirm->tableView();
        const auto indexPath = ui::IndexPath::forRowInSection(row, section);
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(indexPath, ui::TableViewScrollPosition::None,
                                                              false);
        driver::settle();
        return table->cellForRowAtIndexPath(indexPath);
    }
};

TEST_F(BillConfirm, ThreeShopsOfSampleItemsEndingWithTheGrandTotal) {
    auto confirm = open();
    EXPECT_EQ(confirm->navigationItem()->title(), "确认订单");
    ui::TableView* table = confirm->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        // Sections 0 and 1 hold three item rows. Section 2 holds three item rows plus the summary
        // row at index 3.
        EXPECT_EQ(table->numberOfRowsInSection(section), section == 2 ? 4 : 3);
        EXPECT_EQ(table->rectForHeaderInSection(section).height(), 30);
        EXPECT_EQ(table->rectForFooterInSection(section).height(), 0.1);
        auto* header = static_cast<BillConfirmTableHeaderView*>(table->headerViewForSection(section));
        if (header) { // the headers on screen
            EXPECT_FALSE(header->titleLabel()->text().isEmpty());
            // The arrow sits 8 points past the right edge of the title.
            EXPECT_EQ(header->arrowImageView()->frame().left(), header->titleLabel()->frame().right() + 8);
        }
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(row, section)).height(),
                      200);
            EXPECT_NE(dynamic_cast<BillConfirmTableViewCell*>(cellAt(confirm.get(), section, row)), nullptr);
        }
    }
    // The summary row is 40 high, against 200 for every item row.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(3, 2)).height(), 40);
    // dynamic_cast yields null if the last row is not a summary cell, which the assertion then
    // catches.
    auto* total = dynamic_cast<BillConfirmSummaryTableViewCell*>(cellAt(confirm.get(), 2, 3));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->totalPriceFixLabel()->text(), "合计：");
    EXPECT_TRUE(total->totalPriceLabel()->text().endsWith("元"));
    EXPECT_EQ(total->confirmButtonView()->orangeButton()->currentTitle(), "确认");
    EXPECT_EQ(total->confirmButtonView()->frame().width(), 60);
    // In the 320-wide window the button ends at 312 and, being 60 wide, starts at 252. The price
    // label then ends at 236, and the fixed caption ends where the price begins.
    EXPECT_EQ(total->confirmButtonView()->frame().right(), 320 - 8);
    EXPECT_EQ(total->totalPriceLabel()->frame().right(), total->confirmButtonView()->frame().left() - 16);
    EXPECT_EQ(total->totalPriceFixLabel()->frame().right(), total->totalPriceLabel()->frame().left());
    // Saves what the end of the list looks like under this name.
    driver::saveScreenshot(_window.get(), "cart-checkout-end");

    // "确认" and the rows do nothing.
    driver::tap(total->confirmButtonView()->orangeButton());
    // Row 0 of section 2 is an item row, which is scrolled into view again before it is tapped.
    driver::tap(cellAt(confirm.get(), 2, 0));
    driver::settle();
    // After both taps, no screen was pushed, no row stays selected, no alert is shown and the stub
    // server recorded no request.
    EXPECT_EQ(topScreen(), confirm.get());
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    EXPECT_TRUE(_server.requests().isEmpty());
}

TEST_F(BillConfirm, ReceiverAndAddressAboveTheListWithAGreyLineBetween) {
    auto confirm = open();
    driver::saveScreenshot(_window.get(), "cart-checkout");
    BillConfirmCargoReceiverInfoView* info = confirm->infoView();
    BillConfirmCargoAddressInfoView* address = confirm->addressView();
    const double top = confirm->topLayoutGuide()->length(); // the bars cover the view's top
    EXPECT_EQ(top, 64);
    // The receiver bar spans y 64 to 94 and the address bar spans 94 to 124. The table starts at
    // 125, so the one-point strip at y 124 shows the view's background. The pixel read at x 160, y
    // 124 samples that strip.
    EXPECT_EQ(info->frame(), QRectF(0, top, 320, 30));
    EXPECT_EQ(address->frame(), QRectF(0, top + 30, 320, 30));
    EXPECT_EQ(confirm->tableView()->frame().top(), top + 61);
    EXPECT_EQ(confirm->tableView()->frame().bottom(), confirm->view()->bounds().bottom());
    EXPECT_EQ(confirm->tableView()->contentInset().top, -35);
    EXPECT_EQ(driver::grab(confirm->view()).pixelColor(160, int(top) + 60).rgb(),
              confirm->view()->backgroundColor().rgb());

    EXPECT_EQ(info->cargoReceiverFixLabel()->text(), "收货人：");
    EXPECT_EQ(info->phoneFixLabel()->text(), "电话：");
    EXPECT_FALSE(info->cargoReceiverLabel()->text().isEmpty());
    EXPECT_FALSE(info->phoneLabel()->text().isEmpty());
    // The receiver pair is left-aligned at x 16. The phone pair is right-aligned, with its value
    // ending at 304 and its caption ending where the value begins.
    EXPECT_EQ(info->cargoReceiverFixLabel()->frame().left(), 16);
    EXPECT_EQ(info->cargoReceiverLabel()->frame().left(), info->cargoReceiverFixLabel()->frame().right());
    EXPECT_EQ(info->phoneLabel()->frame().right(), 320 - 16);
    EXPECT_EQ(info->phoneFixLabel()->frame().right(), info->phoneLabel()->frame().left());

    EXPECT_EQ(address->addressFixLabel()->text(), "收货地址：");
    EXPECT_FALSE(address->addressLabel()->text().isEmpty());
    // The location icon spans x 16 to 26, and the caption starts 4 points later at 30. The arrow
    // is 10 wide and ends at 304, so it starts at 294.
    EXPECT_EQ(address->locationImageView()->frame(), QRectF(16, 7, 10, 16));
    EXPECT_EQ(address->addressFixLabel()->frame().left(), 16 + 10 + 4);
    EXPECT_EQ(address->arrowImageView()->frame(), QRectF(320 - 16 - 10, 9, 10, 12));
    EXPECT_EQ(address->addressLabel()->frame().right(), address->arrowImageView()->frame().left());

    // static_cast does no type check here; the assertion only guards against a row that was never
    // built.
    auto* item = static_cast<BillConfirmTableViewCell*>(cellAt(confirm.get(), 0, 0));
    ASSERT_NE(item, nullptr);
    // The content block fills 0 to 100. Each 30-high block after it starts one point below the one
    // before (101, 132, 163), leaving one-point lines between them. The last block ends at 193,
    // inside the 200-high row.
    const struct {
        ui::View* view;
        QRectF frame;
    } lines[] = {{item->tableContentView(), {0, 0, 320, 100}},
                 {item->tableSendWayView(), {0, 101, 320, 30}},
                 {item->tableMessageView(), {0, 132, 320, 30}},
                 {item->tableSummaryView(), {0, 163, 320, 30}}};
    for (const auto& line : lines) {
        EXPECT_EQ(line.view->frame(), line.frame);
    }
    BillConfirmTableContentView* content = item->tableContentView();
    EXPECT_EQ(content->imageView()->frame(), QRectF(8, 10, 80, 80));
    EXPECT_EQ(content->colorFixLabel()->text(), "颜色分类：");
    EXPECT_EQ(content->colorFixLabel()->frame().top(), content->contentLabel()->frame().bottom() + 8);
    // The price ends at 90, level with the image's bottom edge (10 + 80).
    EXPECT_EQ(content->moneyLabel()->frame().bottom(), 90);
    EXPECT_TRUE(content->oldMoneyLabel()->isWithDeleteLine());
    EXPECT_TRUE(content->quantityLabel()->text().startsWith("x"));
    EXPECT_EQ(content->quantityLabel()->frame().right(), 320 - 8);
    EXPECT_EQ(item->tableSendWayView()->sendWayFixLabel()->text(), "配送方式：");
    EXPECT_EQ(item->tableSendWayView()->sendWayLabel()->text(), "快递：");
    EXPECT_EQ(item->tableMessageView()->messageFixLabel()->text(), "给卖家留言：");
    EXPECT_EQ(item->tableSummaryView()->totalFixPriceLabel()->text(), "合计：");
    // Inside the cell, the total sits 16 points to the left of its caption, the reverse of the
    // summary row's order.
    EXPECT_EQ(item->tableSummaryView()->totalLabel()->frame().right(),
              item->tableSummaryView()->totalFixPriceLabel()->frame().left() - 16);
}

} // namespace
