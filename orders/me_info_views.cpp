/*
 * Builds the two orange headers of the Me tab: one for a signed-in user and a placeholder. Every
 * child is created in the constructor's initializer list, so the getters return fixed pointers and
 * the constructor only styles the children and adds them. Both views install their constraints
 * once, on the first updateConstraints, and then call the base class.
 */
#include "orders/me_info_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

constexpr double kPhotoLeading = 8;
constexpr double kPhotoSide = 80;
constexpr double kNameSpacing = 8;
constexpr double kLevelSpacing = 12;
constexpr double kRemainsTop = 8;
constexpr double kEdgeInset = 8;
constexpr double kTempInset = 12;
constexpr double kNameFontSize = 16;
constexpr double kSmallFontSize = 12;

ui::Label* makeWhiteLabel(double fontSize, const QString& text = {}) {
    ui::Label* label = OrderLabels::make(fontSize, OrdersStyle::white());
    label->setText(text);
    return label;
}

ui::Button* makeWhiteSystemButton(const QString& title) {
    auto* button = new ui::Button(ui::ButtonType::System);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(OrdersStyle::white(), ui::ControlStateNormal);
    // As with the image views, turning off the autoresizing translation leaves the button placed
    // only by the constraints set in updateConstraints.
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    return button;
}

ui::ImageView* makeImageView(const char* name) {
    auto* imageView = new ui::ImageView(ui::imageNamed(QLatin1String(name)));
    // Turning off the autoresizing translation leaves the image view placed only by the
    // constraints set in updateConstraints.
    imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    return imageView;
}

} // namespace

MeInfoView::MeInfoView(const QRectF& frame)
    : ui::View(frame)
    , _mePhotoImageView(makeImageView("MePhoto"))
    , _meNameLabel(makeWhiteLabel(kNameFontSize))
    , _meLevelLabel(makeWhiteLabel(kSmallFontSize))
    , _meAccountRemainsFixLabel(makeWhiteLabel(kSmallFontSize, QStringLiteral("账户余额：")))
    , _meAccountRemainsLabel(makeWhiteLabel(kSmallFontSize))
    , _meAccountManagementButton(makeWhiteSystemButton(QStringLiteral("账户管理")))
    , _meArrowImageView(makeImageView("ArrowWhite")) {
    setBackgroundColor(OrdersStyle::meHeaderOrange());
    // The round mask of the photo: a circle of the photo's side.
    _mePhotoImageView->setCornerRadius(kPhotoSide / 2);
    // Clipping makes the corner radius cut the image itself, not only the view's background.
    _mePhotoImageView->setClipsToBounds(true);
    for (ui::View* view : std::initializer_list<ui::View*>{_mePhotoImageView, _meNameLabel, _meLevelLabel,
                                                           _meAccountRemainsFixLabel, _meAccountRemainsLabel,
                                                           _meArrowImageView, _meAccountManagementButton}) {
        addSubview(view);
    }
}

void MeInfoView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The width is fixed at 80 and the height follows the width, so the photo is an 80 square.
        // The radius of 40 set in the constructor gives a circle only while both use kPhotoSide.
        ui::makeConstraints(_mePhotoImageView, [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kPhotoLeading);
            make.width.equalTo(kPhotoSide);
            make.height.equalTo(_mePhotoImageView->widthAnchor());
        });
        ui::makeConstraints(_meNameLabel, [this](ui::ConstraintMaker& make) {
            // The name is centred on the photo, 8 after it. The level follows 12 after the name
            // and is bottom-aligned, so the smaller text sits on the name's bottom line.
            make.centerY.equalTo(_mePhotoImageView);
            make.leading.equalTo(_mePhotoImageView->trailing()).offset(kNameSpacing);
        });
        ui::makeConstraints(_meLevelLabel, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(_meNameLabel->trailing()).offset(kLevelSpacing);
            make.bottom.equalTo(_meNameLabel->bottom());
        });
        // The balance line starts under the name, aligned to its leading edge. The amount comes
        // right after the title, bottom-aligned with it.
        ui::makeConstraints(_meAccountRemainsFixLabel, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(_meNameLabel->bottom()).offset(kRemainsTop);
            make.leading.equalTo(_meNameLabel->leading());
        });
        ui::makeConstraints(_meAccountRemainsLabel, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(_meAccountRemainsFixLabel->trailing());
            make.bottom.equalTo(_meAccountRemainsFixLabel->bottom());
        });
        // The arrow sits 8 from the trailing edge and the button 8 before the arrow. Both are
        // centred on the balance line, so the group moves with the name's vertical position.
        ui::makeConstraints(_meArrowImageView, [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(this).offset(-kEdgeInset);
            make.centerY.equalTo(_meAccountRemainsFixLabel);
        });
        ui::makeConstraints(_meAccountManagementButton, [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(_meArrowImageView->leading()).offset(-kEdgeInset);
            make.centerY.equalTo(_meAccountRemainsFixLabel);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

MeInfoTempView::MeInfoTempView(const QRectF& frame)
    : ui::View(frame)
    , _photoImageView(makeImageView("MePhoto"))
    , _infoButton(makeWhiteSystemButton(QStringLiteral("点击登录"))) {
    setBackgroundColor(OrdersStyle::meHeaderOrange());
    addSubview(_photoImageView);
    addSubview(_infoButton);
}

void MeInfoTempView::updateConstraints() {
    if (!_didSetupConstraints) {
        // No size is set for the photo here, so its size comes from the image view itself. The
        // button follows 12 after it, centred on it.
        ui::makeConstraints(_photoImageView, [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kTempInset);
        });
        ui::makeConstraints(_infoButton, [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(_photoImageView);
            make.leading.equalTo(_photoImageView->trailing()).offset(kTempInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
