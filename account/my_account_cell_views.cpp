/*
 * Lays out the account page's three row types: a tappable row with an icon, a label and an arrow,
 * a tappable avatar row, and a text-only security-level row. Each subview is made by its getter on
 * first call. The constructor calls the getters, so every subview exists and is added before any
 * layout runs. updateConstraints installs the constraints once per row, guarded by a flag. The
 * file-local helpers give every subview the same setup with autoresizing translation off, and one
 * helper places the trailing arrow.
 */
#include "account/my_account_cell_views.h"

#include "account/account_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

constexpr double kMargin = 8;
constexpr double kCellArrowHeight = 12;
constexpr double kAvatarArrowHeight = 14;
constexpr double kArrowWidth = 10;
constexpr double kAvatarSide = 60;
constexpr double kAvatarLabelSpacing = 10;
constexpr double kLevelSpacing = 12;

// Autoresizing translation is switched off so that only the constraints set in updateConstraints
// position the view.
ui::ImageView* makeImageView(const char* imageName) {
    auto* imageView = new ui::ImageView(ui::imageNamed(QLatin1String(imageName)));
    imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    return imageView;
}

// Hugging defaults to low, which lets a label stretch. Callers pass high for labels that should
// stay at their text width.
ui::Label* makeLabel(double fontSize, const QColor& color,
                     double horizontalHugging = ui::kLayoutPriorityDefaultLow) {
    auto* label = new ui::Label;
    label->setFont(AccountStyle::systemFont(fontSize));
    label->setTextColor(color);
    label->setContentHuggingPriorityForAxis(horizontalHugging, ui::Axis::Horizontal);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

// The arrow at the trailing edge, vertically centred.
void placeArrow(ui::ImageView* arrow, ui::View* row, double height) {
    // The width is fixed at 10. The height comes from the caller: 12 in the plain row and 14 in
    // the avatar row.
    ui::makeConstraints(arrow, [row, height](ui::ConstraintMaker& make) {
        make.trailing.equalTo(row).offset(-kMargin);
        make.centerY.equalTo(row);
        make.width.equalTo(kArrowWidth);
        make.height.equalTo(height);
    });
}

} // namespace

MyAccountCellView::MyAccountCellView(const QRectF& frame)
    : ui::Control(frame) {
    setBackgroundColor(AccountStyle::rowBackground());
    // Adding the subviews through their getters creates them here. Later getter calls from
    // updateConstraints or from the view controller then return these same instances.
    addSubview(imageView());
    addSubview(textLabel());
    addSubview(arrowImageView());
}

ui::ImageView* MyAccountCellView::imageView() {
    // The first call creates the view and every later call returns the same pointer. The image
    // itself is replaced by the view controller through setImage.
    if (!_imageView) {
        _imageView = makeImageView("placeholderCellImage");
    }
    return _imageView;
}

ui::Label* MyAccountCellView::textLabel() {
    if (!_textLabel) {
        _textLabel = makeLabel(AccountStyle::kRowFontSize, AccountStyle::rowTextGray());
    }
    return _textLabel;
}

ui::ImageView* MyAccountCellView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = makeImageView("MoreIcon");
    }
    return _arrowImageView;
}

void MyAccountCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The icon gets a position but no width or height here.
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kMargin);
            make.centerY.equalTo(this);
        });
        ui::makeConstraints(textLabel(), [this](ui::ConstraintMaker& make) {
            // The label is placed by its leading edge, 8 points after the icon, and by its centre.
            // Its text is set by the caller.
            make.leading.equalTo(imageView()->trailing()).offset(kMargin);
            make.centerY.equalTo(this);
        });
        placeArrow(arrowImageView(), this, kCellArrowHeight);
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

// This row sets no background of its own; MyAccountViewController gives it the row background when
// it creates it.
MyAccountImageView::MyAccountImageView(const QRectF& frame)
    : ui::Control(frame) {
    addSubview(userImageView());
    addSubview(textLabel());
    addSubview(arrowImageView());
}

ui::ImageView* MyAccountImageView::userImageView() {
    if (!_userImageView) {
        _userImageView = makeImageView("MyAccountImageViewDefaultImage");
    }
    return _userImageView;
}

ui::Label* MyAccountImageView::textLabel() {
    if (!_textLabel) {
        _textLabel = makeLabel(AccountStyle::kEmphasisFontSize, AccountStyle::rowTextGray());
        // The caption is fixed, so it is set once, when the label is created.
        _textLabel->setText(QStringLiteral("头像"));
    }
    return _textLabel;
}

ui::ImageView* MyAccountImageView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = makeImageView("MoreIcon");
    }
    return _arrowImageView;
}

void MyAccountImageView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(userImageView(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kMargin);
            make.centerY.equalTo(this);
            // In the 80-point row the account page gives this view, a 60-point avatar centred
            // vertically leaves 10 points above and 10 below.
            make.width.equalTo(kAvatarSide);
            make.height.equalTo(kAvatarSide);
        });
        ui::makeConstraints(textLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(userImageView()->trailing()).offset(kAvatarLabelSpacing);
            make.centerY.equalTo(userImageView());
        });
        placeArrow(arrowImageView(), this, kAvatarArrowHeight);
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

MyAccountSecurityLevelCellView::MyAccountSecurityLevelCellView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(AccountStyle::rowBackground());
    addSubview(securityLevelFixLabel());
    addSubview(securityLevelLabel());
    addSubview(attentionLabel());
}

ui::Label* MyAccountSecurityLevelCellView::securityLevelFixLabel() {
    if (!_securityLevelFixLabel) {
        // The fixed caption and the level both hug at high priority. The attention label hugs at
        // low priority, so it is the one that widens to fill the row between the level and the
        // trailing margin.
        _securityLevelFixLabel = makeLabel(AccountStyle::kRowFontSize, AccountStyle::rowTextGray(),
                                           ui::kLayoutPriorityDefaultHigh);
        _securityLevelFixLabel->setText(QStringLiteral("账户安全等级"));
    }
    return _securityLevelFixLabel;
}

ui::Label* MyAccountSecurityLevelCellView::securityLevelLabel() {
    if (!_securityLevelLabel) {
        // No text is set here. MyAccountViewController fills in the level.
        _securityLevelLabel = makeLabel(AccountStyle::kEmphasisFontSize, AccountStyle::hintOrange(),
                                        ui::kLayoutPriorityDefaultHigh);
    }
    return _securityLevelLabel;
}

ui::Label* MyAccountSecurityLevelCellView::attentionLabel() {
    if (!_attentionLabel) {
        _attentionLabel = makeLabel(AccountStyle::kHintFontSize, AccountStyle::rowTextGray());
        _attentionLabel->setText(QStringLiteral("请设置以下项目保护账号"));
        // The attention label stretches to the trailing margin, so right alignment puts its text
        // against the row's right edge.
        _attentionLabel->setTextAlignment(ui::TextAlignment::Right);
    }
    return _attentionLabel;
}

void MyAccountSecurityLevelCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(securityLevelFixLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kMargin);
            make.centerY.equalTo(this);
        });
        ui::makeConstraints(securityLevelLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(securityLevelFixLabel()->trailing()).offset(kLevelSpacing);
            make.centerY.equalTo(this);
        });
        // Across the row this gives 8, caption, 12, level, 12, hint, 8. The hint is the only label
        // tied at both ends.
        ui::makeConstraints(attentionLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(securityLevelLabel()->trailing()).offset(kLevelSpacing);
            make.trailing.equalTo(this).offset(-kMargin);
            make.centerY.equalTo(this);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
