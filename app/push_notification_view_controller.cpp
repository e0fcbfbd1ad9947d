/*
 * Builds a light-grey screen with an orange title label above a read-only text view that fills the
 * rest. The getters create both views lazily, and constraints are set up once. loadView adds both
 * subviews before viewDidLoad calls updateViewConstraints, because the constraints tie them to
 * view().
 */
#include "app/push_notification_view_controller.h"

#include "app/app_style.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"

namespace {

// The fixed screen title, stored as UTF-8, which is why viewDidLoad decodes it with fromUtf8.
constexpr auto kTitle = "推送界面";
// The gap between the top layout guide, the title, the text and the screen edges.
constexpr double kMargin = 8;

} // namespace

void PushNotificationViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(AppStyle::lightGray());
    setView(root);
    root->addSubview(titleLabel());
    root->addSubview(contentTextView());
}

void PushNotificationViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    updateViewConstraints();
}

ui::Label* PushNotificationViewController::titleLabel() {
    // Lazy creation lets a caller fill the label before the view loads, and loadView then adds
    // that same label.
    if (!_titleLabel) {
        _titleLabel = new ui::Label();
        _titleLabel->setFont(AppStyle::pushTitleFont());
        _titleLabel->setTextColor(AppStyle::orange());
        // Autoresizing-mask constraints are turned off so that only the constraints from
        // updateViewConstraints place the label; the text view does the same.
        _titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _titleLabel;
}

ui::TextView* PushNotificationViewController::contentTextView() {
    if (!_contentTextView) {
        _contentTextView = new ui::TextView();
        _contentTextView->setEditable(false);
        // The read-only text detects phone numbers and links in the message.
        _contentTextView->setDataDetectorTypes(ui::DataDetectorType::PhoneNumber |
                                               ui::DataDetectorType::Link);
        _contentTextView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _contentTextView;
}

void PushNotificationViewController::updateViewConstraints() {
    // The flag keeps the constraints from being added again each time an update is requested.
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            // The title sits kMargin below the top layout guide and kMargin from the leading edge;
            // its width comes from its text.
            make.top.equalTo(topLayoutGuide()->bottom()).offset(kMargin);
            make.leading.equalTo(view()).offset(kMargin);
        });
        ui::makeConstraints(contentTextView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(titleLabel()->bottom()).offset(kMargin);
            make.leading.equalTo(view()).offset(kMargin);
            // Negative offsets inset the text view from the trailing and bottom edges. With the
            // title above it, the text view fills the rest of the screen inside an 8-point border.
            make.trailing.equalTo(view()).offset(-kMargin);
            make.bottom.equalTo(view()).offset(-kMargin);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
