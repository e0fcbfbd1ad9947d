#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/table_view.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <vector>

// One purchase note: its title right-aligned in a column as wide as the list's widest title, ": ",
// and the content wrapping beside it.
class SnatchDetailAttentionCellView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailAttentionCellView();

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* semicolonLabel();
    [[nodiscard]] ui::Label* contentLabel();
    [[nodiscard]] double titleLabelMaxWidth() const { return _titleLabelMaxWidth; }
    void setTitleLabelMaxWidth(double width) { _titleLabelMaxWidth = width; }
    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::Label* _semicolonLabel = nullptr;
    ui::Label* _contentLabel = nullptr;
    double _titleLabelMaxWidth = 0;
    bool _didSetupConstraints = false;
};

// The row of the notes' table that shows one note, with room below it when the list asks for a gap.
class SnatchDetailAttentionTableCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "AttentionCell";

    SnatchDetailAttentionTableCell(ui::TableViewCellStyle style, const QString& reuseIdentifier);

    [[nodiscard]] SnatchDetailAttentionCellView* cellView() const { return _cellView; }
    void setGapBelow(double gap);
    void updateConstraints() override;

private:
    SnatchDetailAttentionCellView* _cellView;
    ui::ConstraintPtr _bottomConstraint;
    double _gapBelow = 0;
};

// The purchase notes, one row per note, stacked; built once from the product's notes. The rows lie in
// a table as high as all of them, so only the notes the page scrolls into view have views, however
// many the product has.
class SnatchDetailAttentionView : public ui::View,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT

public:
    SnatchDetailAttentionView();
    ~SnatchDetailAttentionView() override;

    [[nodiscard]] bool hasData() const { return !_notes.isEmpty(); }
    [[nodiscard]] qsizetype numberOfNotes() const { return _notes.size(); }
    [[nodiscard]] ui::TableView* tableView() const { return _tableView; }
    // The rows of the notes the window shows, in order.
    [[nodiscard]] QList<SnatchDetailAttentionCellView*> visibleCellViews() const;
    // Appends a row per note of the list (nothing for null, a missing value or an empty list) and
    // reloads the table, whose new height the page takes at its next constraint pass.
    void createCellViewWithAttentionArray(const QVariant& attentionArray);
    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;

private:
    [[nodiscard]] QString noteText(qsizetype index, const QString& key) const;
    [[nodiscard]] double gapBelow(qsizetype index) const;

    ui::TableView* _tableView;
    QVariantList _notes;
    // Each note's title height, and the widest title: one column for all titles.
    std::vector<double> _titleHeights;
    double _titleLabelMaxWidth = 0;
    // A row never shown, whose labels measure the notes.
    std::unique_ptr<SnatchDetailAttentionCellView> _measuringRow;
    double _tableHeight = 0;
    bool _didSetupConstraints = false;
};
