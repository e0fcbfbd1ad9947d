/*
 * Builds and lays out the gift row cell. The constructor creates every subview but puts only six
 * of them into the content view; the dimming overlay and the expired stamp stay out of the row
 * until their show methods add them. The show and hide methods add or remove those two views and
 * keep their constraints. updateConstraints builds the fixed layout once, then activates the
 * stored overlay and stamp constraints whenever the stamp is in the row.
 */
#include "orders/my_gift_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/orange_button_view.h"

namespace {

// Side of the square picture, which is centred vertically 8 points from the leading edge; the
// title, content and way marker all start 8 points after it.
constexpr double kPictureSide = 80;
constexpr double kInset = 8;
constexpr double kContentTop = 12;
constexpr double kContentToLocation = 4;
// The location pin is 12 wide and 18 tall and is centred vertically 20 points in from the trailing
// edge; the content label ends 4 points before it.
constexpr QSizeF kLocationSize{12, 18};
constexpr double kLocationTrailing = 20;
// Fixed size of the orange way marker, whose bottom lines up with the picture's bottom.
constexpr QSizeF kWaySize{80, 20};
constexpr double kWayFontSize = 12;

// Every image view here is placed by constraints, so the autoresizing translation is turned off at
// creation.
ui::ImageView* makeImageView(const char* name) {
    auto* imageView = new ui::ImageView(ui::imageNamed(QLatin1String(name)));
    imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    return imageView;
}

} // namespace

MyGiftTableViewCell::MyGiftTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , _mainImageView(makeImageView("GiftImage"))
    , _titleLabel(OrderLabels::makeHugging(16, OrdersStyle::gray()))
    , _contentLabel(OrderLabels::makeHugging(14, OrdersStyle::gray()))
    , _locationImageView(makeImageView("Location"))
    , _wayButtonView(new OrangeButtonView)
    , _effectTimeLabel(OrderLabels::makeHugging(12, OrdersStyle::black()))
    , _blackBackgroundView(new ui::View)
    , _expireImageView(makeImageView("expire")) {
    contentView()->setBackgroundColor(OrdersStyle::white());
    _wayButtonView->orangeButton()->titleLabel()->setFont(OrdersStyle::font(kWayFontSize));
    _wayButtonView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The dimming and the stamp let a tap through to the row, which opens the gift's order.
    _blackBackgroundView->setBackgroundColor(OrdersStyle::expiredOverlay());
    _blackBackgroundView->setUserInteractionEnabled(false);
    // Only the overlay needs this line here; the stamp already got it from makeImageView.
    _blackBackgroundView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _expireImageView->setUserInteractionEnabled(false);
    // The overlay and the stamp are left out on purpose; showBlackBackgroundView and
    // showExpireImage add them when a row needs them.
    for (ui::View* view :
         std::initializer_list<ui::View*>{_mainImageView, _titleLabel, _contentLabel, _locationImageView,
                                          _wayButtonView, _effectTimeLabel}) {
        contentView()->addSubview(view);
    }
}

void MyGiftTableViewCell::showBlackBackgroundView() {
    // Returning when the overlay is already in the row keeps a second call from adding it again
    // and replacing its stored constraints.
    if (_blackBackgroundView->superview()) {
        return;
    }
    contentView()->addSubview(_blackBackgroundView.get());
    // Pins the overlay to all four edges of the content view; the constraints are kept so
    // updateConstraints can activate them and the hide method can deactivate them.
    _constraintsOfBlackBackgroundView = ui::prepareConstraints(
        _blackBackgroundView.get(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(contentView()); });
}

void MyGiftTableViewCell::showExpireImage() {
    if (_expireImageView->superview()) {
        return;
    }
    contentView()->addSubview(_expireImageView.get());
    // Centres the stamp on the content view; stored for the same activate and deactivate steps as
    // the overlay's.
    _constraintsOfExpireImage = ui::prepareConstraints(
        _expireImageView.get(), [this](ui::ConstraintMaker& make) { make.center.equalTo(contentView()); });
}

void MyGiftTableViewCell::hideBlackBackgroundView() {
    // Hiding a cell that shows no overlay does nothing.
    if (!_blackBackgroundView->superview()) {
        return;
    }
    // Deactivated before removal; the cell keeps the overlay, so a later show adds the same view
    // back.
    ui::LayoutConstraint::deactivateConstraints(_constraintsOfBlackBackgroundView);
    _blackBackgroundView->removeFromSuperview();
}

void MyGiftTableViewCell::hideExpireImage() {
    if (!_expireImageView->superview()) {
        return;
    }
    ui::LayoutConstraint::deactivateConstraints(_constraintsOfExpireImage);
    _expireImageView->removeFromSuperview();
}

void MyGiftTableViewCell::updateConstraints() {
    // The fixed layout is built once per cell; on reuse only the overlay and stamp change.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_mainImageView, [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kPictureSide);
            make.height.equalTo(kPictureSide);
            make.leading.equalTo(contentView()).offset(kInset);
            make.centerY.equalTo(contentView());
        });
        ui::makeConstraints(_titleLabel, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(_mainImageView->top());
            make.leading.equalTo(_mainImageView->trailing()).offset(kInset);
            make.trailing.equalTo(contentView()).offset(-kInset);
        });
        ui::makeConstraints(_contentLabel, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(_titleLabel->leading());
            make.top.equalTo(_titleLabel->bottom()).offset(kContentTop);
            // Ends 4 points before the pin, so long content stops short of it.
            make.trailing.equalTo(_locationImageView->leading()).offset(-kContentToLocation);
        });
        ui::makeConstraints(_locationImageView, [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kLocationSize);
            make.trailing.equalTo(contentView()).offset(-kLocationTrailing);
            make.centerY.equalTo(contentView());
        });
        ui::makeConstraints(_wayButtonView, [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kWaySize);
            make.leading.equalTo(_titleLabel->leading());
            make.bottom.equalTo(_mainImageView->bottom());
        });
        ui::makeConstraints(_effectTimeLabel, [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(contentView()).offset(-kInset);
            // The time label's vertical centre sits on the marker's bottom edge, not on its
            // middle.
            make.centerY.equalTo(_wayButtonView->bottom());
        });
        _didSetupConstraints = true;
    }
    // Activation depends on the stamp alone, so the overlay's constraints are activated here only
    // when the stamp is in the row as well.
    if (_expireImageView->superview()) {
        ui::LayoutConstraint::activateConstraints(_constraintsOfExpireImage);
        ui::LayoutConstraint::activateConstraints(_constraintsOfBlackBackgroundView);
    }
    ui::TableViewCell::updateConstraints();
}
