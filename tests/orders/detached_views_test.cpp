/*
 * Checks that views a cell or screen takes out of its hierarchy, while still holding them, are
 * destroyed along with their owner. Each case builds an owner, puts its optional views in and
 * takes them out again, then returns a deleter and guarded pointers. The test checks that each
 * pointer is alive and parentless, runs the deleter, and checks that each pointer went null.
 */
#include "orders/cargo_receiver_views.h"
#include "orders/me_info_views.h"
#include "orders/me_view_controller.h"
#include "orders/my_gift_views.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "tests/orders/orders_fixture.h"

#include <QPointer>
#include <functional>

namespace {

// Views that come and go from their superview: what the owner holds while they are out.
struct DetachedViews {
    // Destroys the owner; run once, after the views were checked.
    std::function<void()> deleteOwner;
    // QPointer turns null when its widget is destroyed, which is how a left-behind view is told
    // apart.
    QList<QPointer<QWidget>> views;
};

class DetachedViewsTest : public OrdersTest {};

// A cell or screen deleted while its optional views are out of the hierarchy takes them along.
TEST_F(DetachedViewsTest, AnOwnerDeletedWhileItsViewsAreOutDeletesThem) {
    const struct {
        const char* owner;
        std::function<DetachedViews()> detach;
    } cases[] = {
        {"gift cell: overlay and stamp",
         [] {
             auto* cell = new MyGiftTableViewCell;
             // Show then hide each optional view, so both end up detached but still held by the
             // cell.
             cell->showBlackBackgroundView();
             cell->showExpireImage();
             cell->hideExpireImage();
             cell->hideBlackBackgroundView();
             return DetachedViews{[cell] { delete cell; },
                                  {cell->blackBackgroundView(), cell->expireImageView()}};
         }},
        {"address cell: the default marker",
         [] {
             auto* cell = new CargoReceiverTableViewCell;
             // Marking the cell default and undoing it, with a constraint pass after each,
             // detaches the marker.
             cell->setIsDefault(true);
             cell->updateConstraints();
             cell->setIsDefault(false);
             cell->updateConstraints();
             return DetachedViews{[cell] { delete cell; }, {cell->defaultLabel()}};
         }},
        {"Me tab: the signed-out header while signed in",
         [] {
             // The controller sits in a shared holder so the deleter can reset it and drop the
             // reference this case holds.
             auto me = std::make_shared<std::shared_ptr<MeViewController>>(
                 ui::ViewController::create<MeViewController>());
             (*me)->loadViewIfNeeded();
             return DetachedViews{[me] { me->reset(); }, {(*me)->meInfoTempView()}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        const DetachedViews detached = c.detach();
        for (const QPointer<QWidget>& view : detached.views) {
            ASSERT_FALSE(view.isNull());
            EXPECT_EQ(view->parentWidget(), nullptr) << "out of the hierarchy";
        }
        detached.deleteOwner();
        for (const QPointer<QWidget>& view : detached.views) {
            EXPECT_TRUE(view.isNull()) << "left behind";
        }
    }
}

} // namespace
