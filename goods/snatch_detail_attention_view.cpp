#include "goods/snatch_detail_attention_view.h"

#include "goods/block_label.h"
#include "goods/goods_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/layout_constraint.h"

#include <algorithm>

namespace {

constexpr double kFontSize = 14;
constexpr double kHigh = ui::kLayoutPriorityDefaultHigh;
constexpr double kLow = ui::kLayoutPriorityDefaultLow;
constexpr double kRowTopInset = 1;
constexpr double kRowInset = 8;
constexpr double kListInset = 4;
constexpr auto kSemicolon = ": ";

} // namespace

SnatchDetailAttentionCellView::SnatchDetailAttentionCellView() {
    addSubview(titleLabel());
    addSubview(semicolonLabel());
    addSubview(contentLabel());
}

ui::Label* SnatchDetailAttentionCellView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeBlockLabel(GoodsStyle::font(kFontSize), GoodsStyle::orange(), kHigh);
        _titleLabel->setTextAlignment(ui::TextAlignment::Right);
        _titleLabel->setContentCompressionResistancePriorityForAxis(kHigh, ui::Axis::Horizontal);
    }
    return _titleLabel;
}

ui::Label* SnatchDetailAttentionCellView::semicolonLabel() {
    if (!_semicolonLabel) {
        _semicolonLabel = makeBlockLabel(GoodsStyle::font(kFontSize), GoodsStyle::orange(), kHigh);
        _semicolonLabel->setText(QLatin1String(kSemicolon));
    }
    return _semicolonLabel;
}

ui::Label* SnatchDetailAttentionCellView::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = makeBlockLabel(GoodsStyle::font(kFontSize), GoodsStyle::orange(), kLow);
        _contentLabel->setNumberOfLines(0);
        _contentLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
        _contentLabel->setContentCompressionResistancePriorityForAxis(kLow, ui::Axis::Horizontal);
        _contentLabel->setContentCompressionResistancePriorityForAxis(kHigh, ui::Axis::Vertical);
    }
    return _contentLabel;
}

void SnatchDetailAttentionCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        const double titleWidth =
            std::max(titleLabel()->systemLayoutSizeFittingSize(ui::kLayoutFittingCompressedSize).width(),
                     _titleLabelMaxWidth);
        ui::makeConstraints(titleLabel(), [this, titleWidth](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kRowTopInset);
            make.leading.equalTo(this).offset(kRowInset);
            make.width.equalTo(titleWidth);
        });
        ui::makeConstraints(semicolonLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(titleLabel()->trailing());
            make.centerY.equalTo(titleLabel());
        });
        ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(semicolonLabel()->trailing());
            make.top.equalTo(titleLabel());
            make.trailing.equalTo(this).offset(-kRowInset);
            make.bottom.equalTo(this).offset(-kRowTopInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

SnatchDetailAttentionView::SnatchDetailAttentionView() {
    setBackgroundColor(GoodsStyle::white());
    _cellViewArray.reserve(10);
}

void SnatchDetailAttentionView::createCellViewWithAttentionArray(const QVariant& attentionArray) {
    const QVariantList notes = foundation::listValue(attentionArray);
    if (notes.isEmpty()) {
        return;
    }
    double maxTitleWidth = 0;
    for (const QVariant& note : notes) {
        const QVariantMap fields = foundation::mapValue(note);
        auto* row = new SnatchDetailAttentionCellView();
        row->setTranslatesAutoresizingMaskIntoConstraints(false);
        row->titleLabel()->setText(foundation::textOf(fields.value(QStringLiteral("title"))));
        row->contentLabel()->setText(foundation::textOf(fields.value(QStringLiteral("content"))));
        maxTitleWidth = std::max(
            maxTitleWidth,
            row->titleLabel()->systemLayoutSizeFittingSize(ui::kLayoutFittingCompressedSize).width());
        _cellViewArray.append(row);
        addSubview(row);
    }
    for (SnatchDetailAttentionCellView* row : std::as_const(_cellViewArray)) {
        row->setTitleLabelMaxWidth(maxTitleWidth);
    }
    invalidateIntrinsicContentSize();
    setNeedsUpdateConstraints();
}

// With no rows nothing sets the list's height, and the page's scroll view would squeeze it to fill
// its frame; an empty list takes no room.
QSizeF SnatchDetailAttentionView::intrinsicContentSize() const {
    return {kNoIntrinsicMetric, hasData() ? kNoIntrinsicMetric : 0};
}

void SnatchDetailAttentionView::updateConstraints() {
    if (_placedRows != _cellViewArray.size()) {
        ui::LayoutConstraint::deactivateConstraints(_rowConstraints);
        _rowConstraints.clear();
        const qsizetype count = _cellViewArray.size();
        // Two rows keep a gap between them; three or more touch.
        const double gap = count == 2 ? kListInset : 0;
        for (qsizetype i = 0; i < count; ++i) {
            ui::View* row = _cellViewArray.at(i);
            ui::View* previous = i > 0 ? _cellViewArray.at(i - 1) : nullptr;
            const ui::Constraints made = ui::makeConstraints(row, [&](ui::ConstraintMaker& make) {
                make.leading.equalTo(this);
                make.trailing.equalTo(this);
                if (previous) {
                    make.top.equalTo(previous->bottom()).offset(gap);
                } else {
                    make.top.equalTo(this).offset(kListInset);
                }
                if (i == count - 1) {
                    make.bottom.equalTo(this).offset(-kListInset);
                }
            });
            _rowConstraints.insert(_rowConstraints.end(), made.begin(), made.end());
        }
        _placedRows = count;
    }
    ui::View::updateConstraints();
}
