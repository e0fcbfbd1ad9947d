/*
 * Draws a bar of three equal-width category tabs. Each unit is a title button with an orange strip
 * at its bottom edge. A tap on a unit passes its name to the bar, which moves the highlight to the
 * unit with that name and reports the name through _categorySelected. The bar starts with the
 * whole category highlighted, without reporting it. For accessibility the units are hidden and the
 * bar is exposed as one element through AppraiseCategoryBarAccessible.
 */
#include "reviews/appraise_category_bar.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "reviews/appraise_category_bar_accessible.h"
#include "reviews/reviews_style.h"

#include <QPointer>

namespace {
constexpr QSizeF kBarSize{320, 40};
constexpr double kHighlightSideInset = 15;
constexpr double kHighlightHeight = 5;
} // namespace

AppraiseCategoryUnit::AppraiseCategoryUnit() {
    setBackgroundColor(ReviewsStyle::white());
    addSubview(nameButton());
    addSubview(barLayer());
}

ui::Button* AppraiseCategoryUnit::nameButton() {
    if (!_nameButton) {
        _nameButton = new ui::Button();
        _nameButton->titleLabel()->setFont(ReviewsStyle::systemFont(ReviewsStyle::kCategoryFontSize));
        _nameButton->setTitleColorForState(ReviewsStyle::gray(), ui::ControlStateNormal);
        _nameButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        _nameButton->addActionForControlEvents([this] { handleNameButton(); }, ui::ControlEventTouchUpInside);
    }
    return _nameButton;
}

ui::View* AppraiseCategoryUnit::barLayer() {
    if (!_barLayer) {
        _barLayer = new ui::View();
        _barLayer->setBackgroundColor(ReviewsStyle::orange());
        // The strip takes no touches, so a tap near the bottom edge still reaches the button.
        _barLayer->setUserInteractionEnabled(false);
    }
    return _barLayer;
}

QString AppraiseCategoryUnit::name() const {
    // Reads the button directly; the constructor has already created it.
    return _nameButton->titleLabel()->text();
}

void AppraiseCategoryUnit::setName(const QString& name) {
    nameButton()->setTitleForState(name, ui::ControlStateNormal);
}

void AppraiseCategoryUnit::setTitleColor(const QColor& color) {
    nameButton()->setTitleColorForState(color, ui::ControlStateNormal);
}

bool AppraiseCategoryUnit::isHighlighted() const {
    return _nameButton->isSelected();
}

// The highlighted tab's button is selected, so a listener hears which tab is chosen.
void AppraiseCategoryUnit::showBar() {
    barLayer()->setHidden(false);
    nameButton()->setSelected(true);
}

void AppraiseCategoryUnit::hideBar() {
    barLayer()->setHidden(true);
    nameButton()->setSelected(false);
}

void AppraiseCategoryUnit::handleNameButton() {
    // The name passed on is the button's title, so tabs are told apart by their text.
    if (const auto block = _buttonClicked) {
        block(name());
    }
}

void AppraiseCategoryUnit::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(nameButton(), [this](ui::ConstraintMaker& make) { make.center.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

void AppraiseCategoryUnit::layoutSubviews() {
    ui::View::layoutSubviews();
    const QRectF bounds = this->bounds();
    // The strip is placed by frame, not constraints. Example: a unit 107 wide and 40 tall gets a
    // strip at x 15, y 35, 77 wide and 5 tall.
    barLayer()->setFrame({kHighlightSideInset, bounds.height() - kHighlightHeight,
                          bounds.width() - 2 * kHighlightSideInset, kHighlightHeight});
}

AppraiseCategoryBar::AppraiseCategoryBar()
    : _wholeCategory(makeUnit(kWholeName))
    , _alreadyCategory(makeUnit(kAlreadyName))
    , _waitingCategory(makeUnit(kWaitingName)) {
    ui::installAccessibleFor<AppraiseCategoryBar, AppraiseCategoryBarAccessible>();
    setBackgroundColor(ReviewsStyle::white());
    for (AppraiseCategoryUnit* unit : categories()) {
        // The bar is the one control a listener and the keyboard meet, not its three buttons.
        ui::setAccessibilityElementsHidden(unit, true);
        addSubview(unit);
    }
    // The first tab is highlighted directly, so _categorySelected is not called during
    // construction.
    handleCurrentSelectedCategoryWithUnit(_wholeCategory);
}

AppraiseCategoryUnit* AppraiseCategoryBar::makeUnit(const char* name) {
    auto* unit = new AppraiseCategoryUnit();
    unit->setName(QString::fromUtf8(name));
    // Every unit starts unhighlighted; the bar then picks one.
    unit->hideBar();
    unit->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The unit's closure holds the bar through a QPointer, so a tap after the bar is destroyed
    // does nothing.
    const QPointer<AppraiseCategoryBar> weak(this);
    unit->setButtonClicked([weak](const QString& selected) {
        if (weak) {
            weak->selectCategoryWithName(selected);
        }
    });
    return unit;
}

void AppraiseCategoryBar::handleCurrentSelectedCategoryWithUnit(AppraiseCategoryUnit* unit) {
    // Every tab is reset first, so exactly one strip shows afterwards whichever tab was
    // highlighted before.
    for (AppraiseCategoryUnit* each : {_wholeCategory, _alreadyCategory, _waitingCategory}) {
        each->hideBar();
        each->setTitleColor(ReviewsStyle::gray());
    }
    unit->showBar();
    unit->setTitleColor(ReviewsStyle::orange());
}

void AppraiseCategoryBar::selectCategoryWithName(const QString& name) {
    for (AppraiseCategoryUnit* unit : {_wholeCategory, _alreadyCategory, _waitingCategory}) {
        // A name that matches no tab leaves the highlight unchanged; with duplicate names the last
        // match ends up highlighted.
        if (unit->name() == name) {
            handleCurrentSelectedCategoryWithUnit(unit);
        }
    }
    // The name is reported on every tap, including a tap on the tab already chosen.
    if (const auto block = _categorySelected) {
        block(name);
    }
}

QSizeF AppraiseCategoryBar::intrinsicContentSize() const {
    return kBarSize;
}

void AppraiseCategoryBar::updateConstraints() {
    if (!_didSetupConstraints) {
        // The first and last tabs fill the bar's height and are pinned to its ends. The middle tab
        // sits between them and matches the first tab's width and height, and the last tab matches
        // them too, so a 320-wide bar gives three columns about 106.7 wide.
        ui::makeConstraints(_wholeCategory, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this);
            make.bottom.equalTo(this);
            make.leading.equalTo(this);
        });
        ui::makeConstraints(_alreadyCategory, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(_wholeCategory->top());
            make.leading.equalTo(_wholeCategory->trailing());
            make.trailing.equalTo(_waitingCategory->leading());
            make.width.equalTo(_wholeCategory->widthAnchor());
            make.height.equalTo(_wholeCategory->heightAnchor());
        });
        ui::makeConstraints(_waitingCategory, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this);
            make.bottom.equalTo(this);
            make.trailing.equalTo(this);
            make.width.equalTo(_wholeCategory->widthAnchor());
            make.height.equalTo(_wholeCategory->heightAnchor());
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
