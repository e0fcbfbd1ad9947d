/*
 * Supplies the shared behaviour of the account form screens, with each subclass providing the
 * views and constraints. loadView builds a root view that ends editing on a background press,
 * fills it through addFormViews and asks for a constraint pass. updateViewConstraints then
 * installs the subclass constraints once. Requests run on the single _apiModel: startFetching
 * sends them under a progress overlay, and finishWithReply either reports a failure or stores the
 * result and pops the screen.
 */
#include "account/account_form_view_controller.h"

#include "account/account_screen.h"
#include "account/account_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/prompt_alert.h"

#include <QPointer>

namespace {
// With rows of height 50, the first row spans guide+8 to guide+58, the second guide+59 to
// guide+109 and the third guide+110 to guide+160.
constexpr double kFirstRowTop = 8;
constexpr double kRowSpacing = 1;
} // namespace

AccountFormViewController::AccountFormViewController(QString title) {
    setTitle(title);
}

void AccountFormViewController::loadView() {
    // The callback holds a QPointer rather than this, so a press that comes after the controller
    // is gone does nothing.
    auto* root = new BackgroundTouchView(ui::Screen::mainScreen().bounds(),
                                         [screen = QPointer<AccountFormViewController>(this)] {
                                             if (screen) {
                                                 screen->touchesBegan();
                                             }
                                         });
    root->setBackgroundColor(AccountStyle::pageBackground());
    setView(root);
    // Subviews are added before any constraint pass, because installFormConstraints ties them to
    // one another and to the root.
    addFormViews(root);
    // Makes the view system call updateViewConstraints, which is where the subclass constraints
    // get installed.
    root->setNeedsUpdateConstraints();
}

void AccountFormViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(title());
    // An empty title, so the back item shows no text.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
}

void AccountFormViewController::updateViewConstraints() {
    // updateViewConstraints can run many times. The flag stops a second set of the same
    // constraints from being installed over the first.
    if (!_didSetupConstraints) {
        installFormConstraints(view());
        _didSetupConstraints = true;
    }
    // The base call comes after the form constraints are in place.
    ui::ViewController::updateViewConstraints();
}

void AccountFormViewController::stackRowsBelowTopLayoutGuide(const QList<ui::View*>& rows, double height) {
    // Stays null for the first row, which anchors to the top layout guide instead of to a previous
    // row. An empty list adds no constraints.
    ui::View* above = nullptr;
    for (ui::View* row : rows) {
        // above is captured by value on each pass, so each row keeps its own predecessor even if
        // the block runs later.
        ui::makeConstraints(row, [this, above, height](ui::ConstraintMaker& make) {
            if (above) {
                make.top.equalTo(above->bottom()).offset(kRowSpacing);
            } else {
                make.top.equalTo(topLayoutGuide()->bottom()).offset(kFirstRowTop);
            }
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.height.equalTo(height);
        });
        // The next row stacks under this one.
        above = row;
    }
}

void AccountFormViewController::placeButtonBelow(ui::View* button, ui::View* above, double spacing,
                                                 const QSizeF& size) {
    // The button has a fixed width and height and is centred on the controller's view, not on
    // above.
    ui::makeConstraints(button, [this, above, spacing, size](ui::ConstraintMaker& make) {
        make.top.equalTo(above->bottom()).offset(spacing);
        make.centerX.equalTo(view());
        make.width.equalTo(size.width());
        make.height.equalTo(size.height());
    });
}

bool AccountFormViewController::textFieldShouldReturn(ui::TextField* textField) {
    // Giving up first responder hides the keyboard for that field.
    textField->resignFirstResponder();
    return true;
}

void AccountFormViewController::touchesBegan() {
    // Ends editing in any field under the root view, not only the one that is focused.
    ui::Responder::endEditingIn(view());
}

void AccountFormViewController::startFetching(const QVariantMap& fields,
                                              std::function<void(const QVariantMap& reply)> handle) {
    // The fields replace the parameters on the shared model, so only the most recent call's fields
    // are sent.
    _apiModel.setParameters(fields);
    ui::ProgressOverlay::showOnView(view(), true);
    // whileViewLoaded with Hold::Strongly keeps the controller alive until the reply comes.
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly,
        [handle = std::move(handle)](AccountFormViewController& screen, const QVariant& reply) {
            // The overlay is hidden before handle runs, so an alert or pop that handle triggers is
            // not covered by it.
            ui::ProgressOverlay::hideAllForView(screen.view(), true);
            handle(foundation::mapValue(reply));
        }));
}

void AccountFormViewController::finishWithReply(const QVariantMap& reply,
                                                const std::function<void()>& store) {
    // On failure the screen stays in place with its entries, so the user can correct them and send
    // again.
    if (!ServiceReply::isSuccess(reply)) {
        showPromptAlert(ServiceReply::message(reply));
        return;
    }
    // Whatever store writes is done before the screen is popped.
    store();
    // A screen left during the request has nothing left to pop.
    ui::NavigationController* navigation = navigationController();
    if (navigation && navigation->topViewController() == this) {
        navigation->popViewController(true);
    }
}
