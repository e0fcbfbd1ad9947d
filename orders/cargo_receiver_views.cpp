/*
 * Builds and lays out three views of the delivery-address screens: the saved-address table row, a
 * region row for the address editor, and the editor's default-address row. Each view adds its
 * subviews in its constructor. Each builds its constraints once, on its first updateConstraints
 * call, guarded by its own _didSetupConstraints flag. On every constraint pass the table row also
 * adds or removes its default marker according to _isDefault. It reuses the constraints it
 * prepared the first time, so the marker, and the phone and address lines that end at it, can be
 * switched without rebuilding the layout.
 */
#include "orders/cargo_receiver_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/orange_check_box.h"

namespace {

constexpr double kFontSize = 14;
constexpr double kInset = 8;
constexpr double kLineGap = 4;
constexpr double kMarkerTrailing = 12;
constexpr double kContentCentreOffset = 30;
constexpr QSizeF kArrowSize{12, 10};
constexpr double kBoxSide = 20;

// Captions hug their text and align right. Together with the shared width set in
// updateConstraints, this puts the colons of all four captions in one column.
ui::Label* makeCaption(const char* text) {
    ui::Label* label = OrderLabels::makeHugging(kFontSize, OrdersStyle::gray());
    label->setText(QString::fromUtf8(text));
    label->setTextAlignment(ui::TextAlignment::Right);
    return label;
}

} // namespace

CargoReceiverTableViewCell::CargoReceiverTableViewCell(ui::TableViewCellStyle style,
                                                       const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , _cargoReceiverNameFixLabel(makeCaption("收件人姓名："))
    , _cargoReceiverNameLabel(OrderLabels::make(kFontSize, OrdersStyle::gray()))
    , _phoneFixLabel(makeCaption("电话："))
    , _phoneLabel(OrderLabels::make(kFontSize, OrdersStyle::gray()))
    , _addressFixLabel(makeCaption("地址："))
    , _addressLabel(OrderLabels::make(kFontSize, OrdersStyle::gray()))
    , _postcodeFixLabel(makeCaption("邮编："))
    , _postcodeLabel(OrderLabels::make(kFontSize, OrdersStyle::gray()))
    , _defaultLabel(OrderLabels::makeHugging(kFontSize, OrdersStyle::orange())) {
    setBackgroundColor(OrdersStyle::white());
    _defaultLabel->setText(QStringLiteral("【默认】"));
    // The marker is added with the rest even when the address is not the default. The first
    // constraint pass activates its constraints, which tie it to the content view, and only then
    // removes it if _isDefault is false.
    for (ui::Label* label :
         {_cargoReceiverNameFixLabel, _cargoReceiverNameLabel, _phoneFixLabel, _phoneLabel, _addressFixLabel,
          _addressLabel, _postcodeFixLabel, _postcodeLabel, _defaultLabel.get()}) {
        contentView()->addSubview(label);
    }
}

void CargoReceiverTableViewCell::updateConstraints() {
    // The layout is built only once; every later pass only toggles the marker below.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_cargoReceiverNameFixLabel, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(contentView()).offset(kInset);
            make.leading.equalTo(contentView()).offset(kInset);
        });
        ui::makeConstraints(_cargoReceiverNameLabel, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(_cargoReceiverNameFixLabel->trailing());
            make.centerY.equalTo(_cargoReceiverNameFixLabel);
            // A short value may end anywhere, and a long one stops kMarkerTrailing before the
            // edge. The name line never meets the marker, so it keeps this bound at all times.
            make.trailing.lessThanOrEqualTo(contentView()).offset(-kMarkerTrailing);
        });
        // Every caption below takes the name caption's natural width, and right alignment then
        // ends each of them at the same x.
        const double captionWidth = _cargoReceiverNameFixLabel->intrinsicContentSize().width();
        const struct {
            ui::Label* caption;
            ui::Label* value;
        } lines[] = {{_phoneFixLabel, _phoneLabel},
                     {_addressFixLabel, _addressLabel},
                     {_postcodeFixLabel, _postcodeLabel}};
        // Each caption hangs kLineGap below the one before it, starting from the name caption, and
        // its value is centred on it, so the lines stack as phone, address, postcode.
        ui::Label* above = _cargoReceiverNameFixLabel;
        for (const auto& line : lines) {
            ui::makeConstraints(line.caption, [this, above, captionWidth](ui::ConstraintMaker& make) {
                make.top.equalTo(above->bottom()).offset(kLineGap);
                make.leading.equalTo(contentView()).offset(kInset);
                make.width.equalTo(captionWidth);
            });
            ui::makeConstraints(line.value, [this, line](ui::ConstraintMaker& make) {
                make.leading.equalTo(line.caption->trailing());
                make.centerY.equalTo(line.caption);
                make.trailing.lessThanOrEqualTo(contentView()).offset(-kMarkerTrailing);
            });
            above = line.caption;
        }
        // These are prepared here, not made, and kept in _defaultLabelConstraints, so the same set
        // can be activated and deactivated together with the marker.
        _defaultLabelConstraints =
            ui::prepareConstraints(_defaultLabel.get(), [this](ui::ConstraintMaker& make) {
                make.centerY.equalTo(contentView());
                make.trailing.equalTo(contentView()).offset(-kMarkerTrailing);
            });
        // The phone and the address end at the marker, so these go and come back with it.
        for (ui::Label* value : {_phoneLabel, _addressLabel}) {
            const ui::Constraints endsAtMarker =
                ui::prepareConstraints(value, [this](ui::ConstraintMaker& make) {
                    make.trailing.equalTo(_defaultLabel->leading());
                });
            _defaultLabelConstraints.insert(_defaultLabelConstraints.end(), endsAtMarker.begin(),
                                            endsAtMarker.end());
        }
        // This runs while the marker is still in the row from the constructor. The block below
        // then takes it out again when the address is not the default.
        ui::LayoutConstraint::activateConstraints(_defaultLabelConstraints);
        _didSetupConstraints = true;
    }
    // The marker goes back into the view before its constraints are activated, because they refer
    // to the content view. On the way out they are deactivated before removal, and the phone and
    // address then keep only their ≤ bound. For example, a reused cell whose address was the
    // default and now is not goes through the second branch.
    if (_isDefault && !_defaultLabel->superview()) {
        contentView()->addSubview(_defaultLabel.get());
        ui::LayoutConstraint::activateConstraints(_defaultLabelConstraints);
    } else if (!_isDefault && _defaultLabel->superview()) {
        ui::LayoutConstraint::deactivateConstraints(_defaultLabelConstraints);
        _defaultLabel->removeFromSuperview();
    }
    ui::TableViewCell::updateConstraints();
}

// Laying out the content view right after the base pass gives the labels their frames in the same
// pass.
void CargoReceiverTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    contentView()->layoutIfNeeded();
}

CargoReceiverEditorZoneCellView::CargoReceiverEditorZoneCellView(const QRectF& frame)
    : ui::View(frame)
    , _zoneLabel(OrderLabels::make(kFontSize, OrdersStyle::gray()))
    , _contentLabel(OrderLabels::make(kFontSize, OrdersStyle::gray()))
    , _arrowImageView(new ui::ImageView(ui::imageNamed(QStringLiteral("arrowDown")))) {
    setBackgroundColor(OrdersStyle::white());
    // The arrow is built here directly, so its autoresizing mask is switched off before
    // makeConstraints positions it.
    _arrowImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_zoneLabel);
    addSubview(_contentLabel);
    addSubview(_arrowImageView);
}

void CargoReceiverEditorZoneCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(_zoneLabel, [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kInset);
        });
        ui::makeConstraints(_contentLabel, [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            // The sample text is centred kContentCentreOffset right of the middle rather than
            // placed after the level label. Its place therefore does not depend on how wide the
            // level text is.
            make.centerX.equalTo(this).offset(kContentCentreOffset);
        });
        ui::makeConstraints(_arrowImageView, [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kArrowSize);
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kMarkerTrailing);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

CargoReceiverDefaultAddressCellView::CargoReceiverDefaultAddressCellView(const QRectF& frame)
    : ui::View(frame)
    , _orangeCheckBox(new OrangeCheckBox)
    , _textLabel(OrderLabels::make(kFontSize, OrdersStyle::gray())) {
    setBackgroundColor(OrdersStyle::white());
    // The box is built directly, so its autoresizing mask is switched off for the constraints
    // below.
    _orangeCheckBox->setTranslatesAutoresizingMaskIntoConstraints(false);
    _textLabel->setText(QStringLiteral("设置为默认地址"));
    addSubview(_orangeCheckBox);
    addSubview(_textLabel);
}

void CargoReceiverDefaultAddressCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The box is a kBoxSide square, kInset from the leading edge. The text starts another
        // kInset after it, and both are centred vertically.
        ui::makeConstraints(_orangeCheckBox, [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kBoxSide);
            make.height.equalTo(kBoxSide);
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kInset);
        });
        ui::makeConstraints(_textLabel, [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(_orangeCheckBox->trailing()).offset(kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
