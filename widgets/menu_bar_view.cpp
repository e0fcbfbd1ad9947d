/*
 * Lays out a bar with a title on the left and, on the right, a detail label and an arrow that can
 * come and go after construction. The constructor adds the title and detail labels, showArrow adds
 * the arrow, and hideArrowAndContentLabel takes both right-hand views out again. Each such change
 * rebuilds the trailing constraints at once through updateConstraintsNow, while the title's
 * constraints are made only on the first pass. The tap recognizer on the detail label stays
 * disabled until setDetailLabelTapped receives a non-empty block.
 */
#include "widgets/menu_bar_view.h"

#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/widget_style.h"

namespace {
constexpr double kPadding = 8;
constexpr double kArrowWidth = 6;
constexpr double kArrowHeight = 10;
constexpr double kDetailToArrow = 4;
} // namespace

MenuBarView::MenuBarView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(WidgetStyle::white());
    addSubview(titleLabel());
    addSubview(detailLabel());
    _detailLabelTap = new ui::TapGestureRecognizer(
        [this](ui::TapGestureRecognizer* recognizer) { handleDetailLabelTapGesture(recognizer); });
    _detailLabelTap->addToView(detailLabel());
    // Starts disabled to match the empty _detailLabelTapped.
    _detailLabelTap->setEnabled(false);
}

MenuBarView::~MenuBarView() {
    // Views taken out of the bar are still the bar's to delete.
    for (ui::View* view : std::initializer_list<ui::View*>{_detailLabel, _arrowImageView}) {
        // The arrow can exist without ever being added, when arrowImageView() was called but
        // showArrow() was not; it is deleted here as well.
        if (view && !view->superview()) {
            delete view;
        }
    }
}

ui::Label* MenuBarView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = new ui::Label;
        _titleLabel->setFont(WidgetStyle::systemFont(WidgetStyle::kBarTitleFontSize));
        _titleLabel->setTextColor(WidgetStyle::orange());
        _titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _titleLabel;
}

ui::Label* MenuBarView::detailLabel() {
    if (!_detailLabel) {
        _detailLabel = new ui::Label;
        _detailLabel->setFont(WidgetStyle::systemFont(WidgetStyle::kBarDetailFontSize));
        _detailLabel->setTextColor(WidgetStyle::detailGray());
        _detailLabel->setUserInteractionEnabled(true);
        _detailLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _detailLabel;
}

ui::ImageView* MenuBarView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("ArrowBlack")));
        _arrowImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _arrowImageView;
}

void MenuBarView::setTitleColor(const QColor& color) {
    titleLabel()->setTextColor(color);
}

bool MenuBarView::isShown(const ui::View* view) const {
    // A null view counts as not shown, so this works before a lazy getter has created the view.
    return view && view->superview() == this;
}

void MenuBarView::updateConstraintsNow() {
    // Marking comes first; updateConstraintsIfNeeded would otherwise skip the pass and leave the
    // trailing constraints naming the old set of views.
    setNeedsUpdateConstraints();
    updateConstraintsIfNeeded();
}

void MenuBarView::showArrow() {
    if (isShown(_arrowImageView)) {
        return;
    }
    addSubview(arrowImageView());
    updateConstraintsNow();
}

void MenuBarView::hideArrowAndContentLabel() {
    // A bar that never showed the arrow therefore keeps its detail text.
    if (!isShown(_detailLabel) || !isShown(_arrowImageView)) {
        return;
    }
    _detailLabel->removeFromSuperview();
    _arrowImageView->removeFromSuperview();
    updateConstraintsNow();
}

// Without a block a tap on the text does nothing, and the text is not offered as a button.
void MenuBarView::setDetailLabelTapped(std::function<void()> block) {
    _detailLabelTapped = std::move(block);
    _detailLabelTap->setEnabled(bool(_detailLabelTapped));
}

void MenuBarView::handleDetailLabelTapGesture(ui::TapGestureRecognizer* recognizer) {
    // Only a finished tap runs the block, so one tap runs it once.
    if (recognizer->state() != ui::GestureRecognizerState::Ended) {
        return;
    }
    // The block is copied before the call, so the block can replace or clear _detailLabelTapped
    // without destroying the function being run.
    if (const auto block = _detailLabelTapped) {
        block();
    }
}

void MenuBarView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            // The detail label has no vertical constraint of its own; tying it to the title's
            // centre, which is tied to the bar's centre, centres it too.
            make.centerY.equalTo(detailLabel()->centerY());
            make.centerY.equalTo(this);
            make.top.equalTo(this).offset(kPadding);
            make.bottom.equalTo(this).offset(-kPadding);
            make.leading.equalTo(this).offset(kPadding);
        });
        _didSetupConstraints = true;
    }
    // Which views are shown may have changed since the last pass, so the old trailing constraints
    // are always dropped and rebuilt.
    ui::LayoutConstraint::deactivateConstraints(_trailingConstraints);
    _trailingConstraints.clear();
    const bool detailShown = isShown(_detailLabel);
    if (isShown(_arrowImageView)) {
        _trailingConstraints = ui::makeConstraints(_arrowImageView, [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kArrowWidth);
            make.height.equalTo(kArrowHeight);
            make.trailing.equalTo(this).offset(-kPadding);
            make.centerY.equalTo(titleLabel()->centerY());
        });
        if (detailShown) {
            const ui::Constraints detail =
                ui::makeConstraints(_detailLabel, [this](ui::ConstraintMaker& make) {
                    make.trailing.equalTo(_arrowImageView->leading()).offset(-kDetailToArrow);
                });
            // Appended so that the next pass deactivates the detail's constraint together with the
            // arrow's.
            _trailingConstraints.insert(_trailingConstraints.end(), detail.begin(), detail.end());
        }
    } else if (detailShown) {
        _trailingConstraints = ui::makeConstraints(_detailLabel, [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(this).offset(-kPadding);
        });
    }
    ui::View::updateConstraints();
}
