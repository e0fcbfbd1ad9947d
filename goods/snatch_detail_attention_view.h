#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/view.h"

#include <QList>
#include <QVariant>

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

// The purchase notes, one row per note, stacked; built once from the product's notes.
class SnatchDetailAttentionView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailAttentionView();

    [[nodiscard]] const QList<SnatchDetailAttentionCellView*>& cellViewArray() const {
        return _cellViewArray;
    }
    [[nodiscard]] bool hasData() const { return !_cellViewArray.isEmpty(); }
    // Appends a row per note of the list (nothing for null, a missing value or an empty list) and
    // asks for a constraint pass, so the page lays the rows out whenever they arrive.
    void createCellViewWithAttentionArray(const QVariant& attentionArray);
    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    QList<SnatchDetailAttentionCellView*> _cellViewArray;
    // The placement of the rows, made once for the rows there are.
    ui::Constraints _rowConstraints;
    qsizetype _placedRows = 0;
};
