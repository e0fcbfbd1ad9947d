/*
 * Lays out a product's purchase notes as a table of rows, each with a right-aligned title column,
 * ": " and wrapping content. createCellViewWithAttentionArray appends the notes and measures every
 * title on _measuringRow, a row that is never shown. It keeps the widest title width and each
 * title's height, then reloads the table. The table then asks this view for the row count, each
 * row's height and each filled cell. The row height is measured again on _measuringRow, using the
 * width the title column leaves. The view reports _tableHeight, which it hands to
 * addTableSizedToItsRows, as its intrinsic height.
 */
#include "goods/snatch_detail_attention_view.h"

#include "goods/block_label.h"
#include "goods/goods_style.h"
#include "goods/page_layout.h"
#include "platform/foundation/values.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/layout_constraint.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kFontSize = 14;
// Title and ": " use the high priority and content the low one, so that across a row the content
// gives up width and wraps first.
constexpr double kHigh = ui::kLayoutPriorityDefaultHigh;
constexpr double kLow = ui::kLayoutPriorityDefaultLow;
// Each row has 1 point above and below its labels. tableViewHeightForRowAtIndexPath adds 2 *
// kRowTopInset, so it must match the top and bottom offsets set in
// SnatchDetailAttentionCellView::updateConstraints.
constexpr double kRowTopInset = 1;
// This inset applies on both sides of a row. The height calculation subtracts it twice, so it must
// stay equal to the leading and trailing offsets.
constexpr double kRowInset = 8;
// This is the height of the table's header and footer, and also the gap under the first of exactly
// two rows.
constexpr double kListInset = 4;
// This text's measured width is taken out of the width the content can wrap in.
constexpr auto kSemicolon = ": ";

} // namespace

SnatchDetailAttentionCellView::SnatchDetailAttentionCellView() {
    // Calling the getters here creates all three labels now, so they exist before any constraint
    // pass.
    addSubview(titleLabel());
    addSubview(semicolonLabel());
    addSubview(contentLabel());
}

ui::Label* SnatchDetailAttentionCellView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeBlockLabel(GoodsStyle::font(kFontSize), GoodsStyle::orange(), kHigh);
        _titleLabel->setTextAlignment(ui::TextAlignment::Right);
        // Across the row, the title resists squeezing more than the content does, so the title
        // keeps its column.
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
        // Unlimited lines with wrapping at any character let the content grow only downwards. The
        // row height computed for the table relies on this.
        _contentLabel->setNumberOfLines(0);
        _contentLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
        _contentLabel->setContentCompressionResistancePriorityForAxis(kLow, ui::Axis::Horizontal);
        // Vertically the content resists clipping strongly, so a long note makes the row taller
        // rather than being cut.
        _contentLabel->setContentCompressionResistancePriorityForAxis(kHigh, ui::Axis::Vertical);
    }
    return _contentLabel;
}

void SnatchDetailAttentionCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The title's own compressed width and the list's widest title are compared, and the
        // larger wins. For example, 40 and 60 give 60. With no max width set yet (0), the title's
        // own width is used. The width is read only on this first pass.
        const double titleWidth =
            std::max(titleLabel()->systemLayoutSizeFittingSize(ui::kLayoutFittingCompressedSize).width(),
                     _titleLabelMaxWidth);
        ui::makeConstraints(titleLabel(), [this, titleWidth](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kRowTopInset);
            make.leading.equalTo(this).offset(kRowInset);
            // A fixed width puts every row's title in one column, and right alignment lines up the
            // title ends before ": ".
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
            // The row's bottom hangs from the content, not the title. The table's row height takes
            // the taller of the two, so a taller title still fits.
            make.bottom.equalTo(this).offset(-kRowTopInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

SnatchDetailAttentionTableCell::SnatchDetailAttentionTableCell(ui::TableViewCellStyle style,
                                                               const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , _cellView(new SnatchDetailAttentionCellView()) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A note is text to read, not a row to choose: the keyboard passes it by, as it passes labels.
    setUserInteractionEnabled(false);
    // The cell view is positioned only by the constraints made in updateConstraints.
    _cellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView()->addSubview(_cellView);
}

void SnatchDetailAttentionTableCell::setGapBelow(double gap) {
    // The gap is kept so that a bottom constraint made later starts from it. On a reused cell, the
    // existing constraint is changed in place.
    _gapBelow = gap;
    if (_bottomConstraint) {
        // The constant is negative because the cell view's bottom sits that far above the content
        // view's bottom.
        _bottomConstraint->setConstant(-gap);
    }
}

void SnatchDetailAttentionTableCell::updateConstraints() {
    // A null _bottomConstraint also marks that no constraints have been made yet, so they are made
    // only once.
    if (!_bottomConstraint) {
        ui::makeConstraints(_cellView, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(contentView());
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
        });
        // Keeping the bottom constraint apart lets setGapBelow change it. front() is the single
        // constraint made in that block.
        _bottomConstraint = ui::makeConstraints(_cellView, [this](ui::ConstraintMaker& make) {
                                make.bottom.equalTo(contentView()).offset(-_gapBelow);
                            }).front();
    }
    ui::TableViewCell::updateConstraints();
}

SnatchDetailAttentionView::SnatchDetailAttentionView()
    : _tableView(new ui::TableView(ui::TableViewStyle::Plain))
    , _measuringRow(std::make_unique<SnatchDetailAttentionCellView>()) {
    setBackgroundColor(GoodsStyle::white());
    _tableView->setBackgroundColor(GoodsStyle::white());
    _tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    _tableView->setAllowsSelection(false);
    // These views add 4 points above the first row and below the last.
    _tableView->setTableHeaderView(new ui::View({0, 0, 0, kListInset}));
    _tableView->setTableFooterView(new ui::View({0, 0, 0, kListInset}));
    // Only this cell class is registered, which is what makes the static_casts on dequeued and
    // visible cells hold.
    _tableView->registerClassForCellReuseIdentifier<SnatchDetailAttentionTableCell>(
        QLatin1String(SnatchDetailAttentionTableCell::kReuseIdentifier));
    addTableSizedToItsRows(this, _tableView, this, this, &_tableHeight);
}

SnatchDetailAttentionView::~SnatchDetailAttentionView() = default;

QList<SnatchDetailAttentionCellView*> SnatchDetailAttentionView::visibleCellViews() const {
    QList<SnatchDetailAttentionCellView*> rows;
    for (ui::TableViewCell* cell : _tableView->visibleCells()) {
        // The cast holds because every row comes from the single registered cell class.
        rows.append(static_cast<SnatchDetailAttentionTableCell*>(cell)->cellView());
    }
    return rows;
}

QString SnatchDetailAttentionView::noteText(qsizetype index, const QString& key) const {
    // index must lie within _notes, because at() is used.
    return foundation::textOf(foundation::mapValue(_notes.at(index)).value(key));
}

// Notes are appended, not replaced: a second call adds more rows, and the widest title width can
// only grow.
void SnatchDetailAttentionView::createCellViewWithAttentionArray(const QVariant& attentionArray) {
    const QVariantList notes = foundation::listValue(attentionArray);
    if (notes.isEmpty()) {
        return;
    }
    ui::Label* title = _measuringRow->titleLabel();
    for (qsizetype index = 0; index < notes.size(); ++index) {
        // The note is appended before measuring, so noteText can read it at the last index.
        _notes.append(notes.at(index));
        title->setText(noteText(_notes.size() - 1, QStringLiteral("title")));
        const QSizeF size = title->sizeThatFits({});
        _titleLabelMaxWidth = std::max(_titleLabelMaxWidth, size.width());
        // _titleHeights stays parallel to _notes by index, and the row height calculation reads it
        // by row.
        _titleHeights.push_back(size.height());
    }
    _tableView->reloadData();
    // The intrinsic size is invalidated so the page asks again for this view's height.
    invalidateIntrinsicContentSize();
    setNeedsUpdateConstraints();
}

// With no rows nothing sets the list's height, and the page's scroll view would squeeze it to fill
// its frame; an empty list takes no room.
QSizeF SnatchDetailAttentionView::intrinsicContentSize() const {
    return {kNoIntrinsicMetric, hasData() ? _tableHeight : 0};
}

void SnatchDetailAttentionView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The table fills this view, so the view's height is the table's.
        ui::makeConstraints(_tableView, [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

// Two rows keep a gap between them; three or more touch.
double SnatchDetailAttentionView::gapBelow(qsizetype index) const {
    // With 2 notes, row 0 gets 4 points below it and row 1 gets 0. With 1 note or with 3 or more,
    // every row gets 0.
    return _notes.size() == 2 && index == 0 ? kListInset : 0;
}

int SnatchDetailAttentionView::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // The count is clamped because the table takes an int while the note list's size type is
    // qsizetype.
    return int(std::min<qsizetype>(_notes.size(), std::numeric_limits<int>::max()));
}

ui::TableViewCell* SnatchDetailAttentionView::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                             const ui::IndexPath& indexPath) {
    auto* cell = static_cast<SnatchDetailAttentionTableCell*>(tableView->dequeueReusableCellWithIdentifier(
        QLatin1String(SnatchDetailAttentionTableCell::kReuseIdentifier)));
    SnatchDetailAttentionCellView* row = cell->cellView();
    row->titleLabel()->setText(noteText(indexPath.row, QStringLiteral("title")));
    row->contentLabel()->setText(noteText(indexPath.row, QStringLiteral("content")));
    // The widest title is passed on so every row's title column has the same width.
    row->setTitleLabelMaxWidth(_titleLabelMaxWidth);
    cell->setGapBelow(gapBelow(indexPath.row));
    // Running the constraint pass now means the bottom constraint exists, with this row's gap,
    // before the table lays the cell out.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

// The content wraps in what the title column and ": " leave of the row; the row is as high as the
// taller of title and content.
double SnatchDetailAttentionView::tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                                                   const ui::IndexPath& indexPath) {
    const double semicolonWidth = _measuringRow->semicolonLabel()->sizeThatFits({}).width();
    // The content width is the table width minus both row insets, the title column and ": ". For
    // example, 320 − 16 − 60 − 8 gives 236. It never drops below 1.
    const double contentWidth =
        std::max(1.0, tableView->bounds().width() - 2 * kRowInset - _titleLabelMaxWidth - semicolonWidth);
    ui::Label* content = _measuringRow->contentLabel();
    content->setText(noteText(indexPath.row, QStringLiteral("content")));
    const double height =
        std::max(content->sizeThatFits({contentWidth, 0}).height(), _titleHeights[size_t(indexPath.row)]);
    // For example, content 34 and title 17 give 34 + 2 + 4 = 40 for the first of two notes.
    return height + 2 * kRowTopInset + gapBelow(indexPath.row);
}
