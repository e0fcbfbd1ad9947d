#pragma once

#include "platform/ui/controls/edge_insets.h"
#include "platform/ui/core/view.h"

#include <QPointer>
#include <QString>

namespace ui {

class ImageView;
class Label;
class TableView;

enum class TableViewCellStyle {
    Default,  // image and text
    Value1,   // text on the left, detail on the right
    Value2,   // detail on the left (blue), text on the right
    Subtitle, // text above a smaller detail
};

enum class TableViewCellSelectionStyle { None, Default };

enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };

// A row of a table view. Put custom views in contentView(), which lies inside the cell minus the
// accessory and the separator line; the default labels and image view are made on first access.
// A cell of a table is reused for other rows: prepareForReuse runs before it is handed out again.
class TableViewCell : public View {
    Q_OBJECT

public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           const QString& reuseIdentifier = {});
    ~TableViewCell() override;

    [[nodiscard]] TableViewCellStyle style() const { return _style; }
    [[nodiscard]] QString reuseIdentifier() const { return _reuseIdentifier; }

    [[nodiscard]] View* contentView() const { return _contentView; }
    [[nodiscard]] Label* textLabel();
    // nullptr for the Default style, which has no detail.
    [[nodiscard]] Label* detailTextLabel();
    [[nodiscard]] ImageView* imageView();

    [[nodiscard]] TableViewCellAccessoryType accessoryType() const { return _accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Replaces the accessory type's mark; the cell owns it. nullptr removes it.
    [[nodiscard]] View* accessoryView() const { return _accessoryView; }
    void setAccessoryView(View* view);

    [[nodiscard]] TableViewCellSelectionStyle selectionStyle() const { return _selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { _selectionStyle = style; }
    // Shown behind the content while the cell is highlighted or selected; the cell owns it.
    [[nodiscard]] View* selectedBackgroundView();
    void setSelectedBackgroundView(View* view);

    [[nodiscard]] bool isSelected() const { return _selected; }
    virtual void setSelectedAnimated(bool selected, bool animated);
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    [[nodiscard]] bool isHighlighted() const { return _highlighted; }
    virtual void setHighlightedAnimated(bool highlighted, bool animated);
    void setHighlighted(bool highlighted) { setHighlightedAnimated(highlighted, false); }

    // Runs before the table hands the cell out again; overrides clear what they filled.
    virtual void prepareForReuse();

    // Gives the cell `width`, lays it out and answers the compressed fitting height of its content
    // view's constraints at that width. A template cell's row height is this plus one point (the
    // separator line).
    [[nodiscard]] double compressedHeightForWidth(double width);

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TableView;

    [[nodiscard]] TableView* tableView() const;
    // Places the content view, accessory, separator and default subviews in the current bounds.
    void layoutParts();
    void layoutDefaultViews(const QRectF& content);
    void setSeparator(bool shown, const QColor& color, const EdgeInsets& insets);
    void updateSelectionBackground();

    TableViewCellStyle _style;
    QString _reuseIdentifier;
    View* _contentView;
    View* _separator;
    Label* _textLabel = nullptr;
    Label* _detailTextLabel = nullptr;
    ImageView* _imageView = nullptr;
    TableViewCellAccessoryType _accessoryType = TableViewCellAccessoryType::None;
    View* _accessoryMark = nullptr; // drawn for the accessory type
    QPointer<View> _accessoryView;
    TableViewCellSelectionStyle _selectionStyle = TableViewCellSelectionStyle::Default;
    QPointer<View> _selectedBackgroundView;
    bool _selected = false;
    bool _highlighted = false;
    bool _showsSeparator = false;
    EdgeInsets _separatorInsets;
    bool _pressed = false;
};

} // namespace ui
