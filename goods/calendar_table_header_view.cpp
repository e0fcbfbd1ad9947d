/*
 * Lays out a calendar day's header. The constructor adds three lazily made subviews: an image, a
 * title label and an orange status button. Each accessor creates its view on its first call, so
 * the constructor's calls are what build them. setTitle and setStatus write into the label and
 * into the button's normal-state title. updateConstraints pins them once: the image at the leading
 * edge, the title after it and the button at the trailing edge, all centred on the image's
 * vertical middle.
 */
#include "goods/calendar_table_header_view.h"

#include "goods/goods_style.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/orange_button_view.h"

namespace {
constexpr double kInset = 8;
constexpr double kImageSize = 20;
constexpr double kButtonWidth = 80;
constexpr double kButtonHeight = 30;
} // namespace

CalendarTableHeaderView::CalendarTableHeaderView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(GoodsStyle::white());
    addSubview(imageView());
    addSubview(titleLabel());
    addSubview(statusButtonView());
}

// Created once and kept; later calls return the same view, which the constructor has already added
// as a subview.
ui::ImageView* CalendarTableHeaderView::imageView() {
    if (!_imageView) {
        _imageView = new ui::ImageView(ui::imageNamed(QStringLiteral("Concern")));
        _imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _imageView;
}

ui::Label* CalendarTableHeaderView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = new ui::Label;
        _titleLabel->setFont(GoodsStyle::calendarFont(GoodsStyle::kCalendarTitleFontSize));
        _titleLabel->setTextColor(GoodsStyle::noteGray());
        _titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _titleLabel;
}

OrangeButtonView* CalendarTableHeaderView::statusButtonView() {
    if (!_statusButtonView) {
        _statusButtonView = new OrangeButtonView;
        _statusButtonView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _statusButtonView;
}

void CalendarTableHeaderView::setTitle(const QString& title) {
    titleLabel()->setText(title);
}

void CalendarTableHeaderView::setStatus(const QString& status) {
    statusButtonView()->orangeButton()->setTitleForState(status, ui::ControlStateNormal);
}

void CalendarTableHeaderView::updateConstraints() {
    // Constraints are added only on the first pass; adding them again would duplicate them each
    // time layout asks for an update.
    if (!_didSetupConstraints) {
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kImageSize);
            make.height.equalTo(kImageSize);
            make.leading.equalTo(this).offset(kInset);
            make.centerY.equalTo(this);
        });
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(imageView()->trailing()).offset(kInset);
            make.centerY.equalTo(imageView()->centerY());
        });
        ui::makeConstraints(statusButtonView(), [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kButtonWidth);
            make.height.equalTo(kButtonHeight);
            // The offset is negative so the button's trailing edge sits 8 points inside the view's
            // right side.
            make.trailing.equalTo(this).offset(-kInset);
            make.centerY.equalTo(imageView()->centerY());
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
