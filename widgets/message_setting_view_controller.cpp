/*
 * Builds the message settings page: a full-screen view holding the new-message row with its
 * explanation, then the sound and vibration rows. loadView creates the root view, adds the three
 * rows through their lazy getters and marks the constraints as needed. updateViewConstraints then
 * stacks the rows under the top layout guide, once.
 */
#include "widgets/message_setting_view_controller.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"
#include "widgets/message_setting_detail_cell_view.h"
#include "widgets/setting_switch_cell_view.h"
#include "widgets/widget_style.h"

namespace {

constexpr auto kTitle = "消息设置";
constexpr auto kNewMessageDetail = "开启后可接受新消息提醒";

// With the guide's bottom at y = 64, the detail row spans 72 to 152, sound 162 to 207 and
// vibration 208 to 253; the 1-point gap shows the page background as a thin line between the last
// two rows.
constexpr double kDetailRowTop = 8;
constexpr double kDetailRowHeight = 80;
constexpr double kRowHeight = 45;
constexpr double kGroupGap = 10;
constexpr double kRowGap = 1;

} // namespace

void MessageSettingViewController::loadView() {
    setView(new ui::View(ui::Screen::mainScreen().bounds()));
    view()->setBackgroundColor(WidgetStyle::pageBackground());
    view()->addSubview(detailCellView());
    view()->addSubview(soundCellView());
    view()->addSubview(vibrateCellView());
    // Marked so that updateViewConstraints runs and places the rows, which have no frames of their
    // own.
    view()->setNeedsUpdateConstraints();
}

void MessageSettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    // An empty title gives the page pushed from this one a back button without text.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
}

MessageSettingDetailCellView* MessageSettingViewController::detailCellView() {
    if (!_detailCellView) {
        _detailCellView = new MessageSettingDetailCellView;
        _detailCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The title must be set before initialSwitchState, because the stored position is looked
        // up under the title text.
        _detailCellView->titleLabel()->setText(QString::fromUtf8(kNewMessageTitle));
        _detailCellView->detailLabel()->setText(QString::fromUtf8(kNewMessageDetail));
        _detailCellView->initialSwitchState();
    }
    return _detailCellView;
}

SettingSwitchCellView* MessageSettingViewController::soundCellView() {
    if (!_soundCellView) {
        _soundCellView = SettingSwitchCellView::rowWithTitle(QString::fromUtf8(kSoundTitle));
    }
    return _soundCellView;
}

SettingSwitchCellView* MessageSettingViewController::vibrateCellView() {
    if (!_vibrateCellView) {
        _vibrateCellView = SettingSwitchCellView::rowWithTitle(QString::fromUtf8(kVibrateTitle));
    }
    return _vibrateCellView;
}

void MessageSettingViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(detailCellView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom()).offset(kDetailRowTop);
            // Rows span the full width of the page.
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.height.equalTo(kDetailRowHeight);
        });
        ui::makeConstraints(soundCellView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(detailCellView()->bottom()).offset(kGroupGap);
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.height.equalTo(kRowHeight);
        });
        ui::makeConstraints(vibrateCellView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(soundCellView()->bottom()).offset(kRowGap);
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.height.equalTo(kRowHeight);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
