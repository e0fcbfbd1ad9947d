/*
 * A table row view made of a content view, a separator strip, an optional accessory (a drawn mark
 * or a caller's view) and an optional selection background. layoutParts places these within the
 * cell's bounds, and then layoutDefaultViews arranges the lazily made labels and image inside the
 * content view according to the style. Selection and highlight both feed
 * updateSelectionBackground, which shows or hides the background view. Left-button presses and
 * releases are passed to the TableView that is the cell's superview.
 */
#include "platform/ui/lists/table_view_cell.h"

#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/lists/lists_style.h"
#include "platform/ui/lists/table_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace ui {

namespace {

constexpr double kImageTextSpacing = 15;
// The x, in content coordinates, where the Value2 detail column ends; the text column starts 6
// points past it.
constexpr double kValue2TextColumn = 91;
// Side of the mark's square frame; layoutParts also subtracts it from kAccessoryWidth to find the
// gap left of the accessory.
constexpr double kMarkSize = 14;

// The chevron or tick the accessory types draw.
class AccessoryMark : public View {
public:
    explicit AccessoryMark(TableViewCellAccessoryType type)
        : View(QRectF(0, 0, kMarkSize, kMarkSize))
        , _type(type) {
        setUserInteractionEnabled(false);
    }

protected:
    void drawRect(QPainter& painter, const QRectF& /*rect*/) override {
        // Insets the 14-point square by 3 horizontally and 2 vertically, giving an 8 by 10 box
        // from (3,2) to (11,12).
        const QRectF box = bounds().adjusted(3, 2, -3, -2);
        QPainterPath path;
        if (_type == TableViewCellAccessoryType::DisclosureIndicator) {
            // The chevron runs (5,2), (9,7), (5,12): a quarter of the width in from each side,
            // with its point at the vertical centre.
            path.moveTo(box.left() + box.width() * 0.25, box.top());
            path.lineTo(box.right() - box.width() * 0.25, box.center().y());
            path.lineTo(box.left() + box.width() * 0.25, box.bottom());
            painter.setPen(QPen(ListsStyle::accessoryColor(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            // The tick runs (3,7), (5.8,12), (11,2): its lower corner sits 35% across the box.
            path.moveTo(box.left(), box.center().y());
            path.lineTo(box.left() + box.width() * 0.35, box.bottom());
            path.lineTo(box.right(), box.top());
            painter.setPen(QPen(ListsStyle::checkmarkColor(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

private:
    TableViewCellAccessoryType _type;
};

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : View(QRectF(0, 0, ListsStyle::kDefaultRowHeight * 8, ListsStyle::kDefaultRowHeight))
    , _style(style)
    , _reuseIdentifier(reuseIdentifier)
    , _contentView(new View)
    , _separator(new View) {
    setBackgroundColor(ListsStyle::plainBackgroundColor());
    addSubview(_contentView);
    _separator->setUserInteractionEnabled(false);
    // Stays hidden until setSeparator shows it; while _showsSeparator is false, layoutParts also
    // gives it zero height.
    _separator->setHidden(true);
    addSubview(_separator);
    layoutParts();
}

TableViewCell::~TableViewCell() = default;

Label* TableViewCell::textLabel() {
    if (!_textLabel) {
        _textLabel = new Label;
        // Only Subtitle uses the subtitle font; every other style uses the plain text font.
        _textLabel->setFont(_style == TableViewCellStyle::Subtitle ? ListsStyle::subtitleTextFont()
                                                                   : ListsStyle::textFont());
        _contentView->addSubview(_textLabel);
        layoutParts();
    }
    return _textLabel;
}

Label* TableViewCell::detailTextLabel() {
    // Returns nullptr on every call for Default and never creates a label, so callers must check
    // the result.
    if (_style == TableViewCellStyle::Default) {
        return nullptr;
    }
    if (!_detailTextLabel) {
        _detailTextLabel = new Label;
        _detailTextLabel->setFont(_style == TableViewCellStyle::Subtitle ? ListsStyle::detailFont()
                                                                         : ListsStyle::textFont());
        // The Value2 detail is tinted; every other style uses the detail colour.
        _detailTextLabel->setTextColor(_style == TableViewCellStyle::Value2 ? ListsStyle::tintColor()
                                                                            : ListsStyle::detailTextColor());
        _contentView->addSubview(_detailTextLabel);
        layoutParts();
    }
    return _detailTextLabel;
}

ImageView* TableViewCell::imageView() {
    if (!_imageView) {
        _imageView = new ImageView;
        _contentView->addSubview(_imageView);
        layoutParts();
    }
    return _imageView;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    _accessoryType = type;
    // The old mark is destroyed and rebuilt on each call, even when the type has not changed.
    delete _accessoryMark;
    _accessoryMark = nullptr;
    if (type != TableViewCellAccessoryType::None) {
        _accessoryMark = new AccessoryMark(type);
        addSubview(_accessoryMark);
    }
    layoutParts();
}

void TableViewCell::setAccessoryView(View* view) {
    if (_accessoryView == view) {
        return;
    }
    // _accessoryView is a QPointer, so a view already destroyed elsewhere reads as null here, and
    // deleting null does nothing.
    delete _accessoryView.data();
    _accessoryView = view;
    if (view) {
        addSubview(view);
    }
    layoutParts();
}

View* TableViewCell::selectedBackgroundView() {
    if (!_selectedBackgroundView) {
        auto* view = new View;
        view->setBackgroundColor(ListsStyle::cellSelectionColor());
        // Going through the setter puts the view at index 0 and sets its visibility. That call
        // reaches updateSelectionBackground only after _selectedBackgroundView is assigned, so it
        // does not recurse back here.
        setSelectedBackgroundView(view);
    }
    return _selectedBackgroundView;
}

void TableViewCell::setSelectedBackgroundView(View* view) {
    if (_selectedBackgroundView == view) {
        return;
    }
    delete _selectedBackgroundView.data();
    _selectedBackgroundView = view;
    if (view) {
        view->setUserInteractionEnabled(false);
        // Index 0 puts the background behind the content view and the other subviews.
        insertSubviewAtIndex(view, 0);
    }
    layoutParts();
    updateSelectionBackground();
}

void TableViewCell::setSelectedAnimated(bool selected, bool /*animated*/) {
    _selected = selected;
    updateSelectionBackground();
}

void TableViewCell::setHighlightedAnimated(bool highlighted, bool /*animated*/) {
    _highlighted = highlighted;
    updateSelectionBackground();
}

void TableViewCell::updateSelectionBackground() {
    // A selected or highlighted cell shows the background unless its selection style is None.
    // Showing creates the default background if none exists yet.
    const bool shown = (_selected || _highlighted) && _selectionStyle != TableViewCellSelectionStyle::None;
    if (shown) {
        selectedBackgroundView()->setHidden(false);
    } else if (_selectedBackgroundView) {
        _selectedBackgroundView->setHidden(true);
    }
}

void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

void TableViewCell::setSeparator(bool shown, const QColor& color, const EdgeInsets& insets) {
    // Only a change in visibility or insets needs a new layout; the colour is applied on every
    // call.
    const bool changed = shown != _showsSeparator || !(insets == _separatorInsets);
    _showsSeparator = shown;
    _separatorInsets = insets;
    _separator->setBackgroundColor(color);
    _separator->setHidden(!shown);
    if (changed) {
        layoutParts();
    }
}

TableView* TableViewCell::tableView() const {
    return qobject_cast<TableView*>(superview());
}

void TableViewCell::layoutParts() {
    // Moves the bounds to the origin so every frame below is in the cell's own coordinates.
    const QRectF area = bounds().translated(-bounds().topLeft());
    const double separator = _showsSeparator ? ListsStyle::kSeparatorThickness : 0;
    // A caller's accessory view takes precedence over the mark drawn for the accessory type.
    View* accessory = _accessoryView ? _accessoryView.data() : _accessoryMark;
    double contentWidth = area.width();
    if (accessory) {
        const QSizeF size = accessory->frame().size();
        const double right = area.width() - ListsStyle::kCellSideMargin;
        // Right-aligns the accessory kCellSideMargin from the edge and centres it vertically in
        // the height above the separator.
        accessory->setFrame({right - size.width(), (area.height() - separator - size.height()) / 2,
                             size.width(), size.height()});
        // The content ends half of (kAccessoryWidth − kMarkSize) left of the accessory, clamped at
        // zero when the cell is narrow.
        contentWidth = std::max(0.0, right - size.width() - (ListsStyle::kAccessoryWidth - kMarkSize) / 2);
    }
    _contentView->setFrame({0, 0, contentWidth, std::max(0.0, area.height() - separator)});
    // The separator runs along the bottom edge between the insets; its height is zero while it is
    // hidden.
    _separator->setFrame({_separatorInsets.left, area.height() - separator,
                          std::max(0.0, area.width() - _separatorInsets.left - _separatorInsets.right),
                          separator});
    if (_selectedBackgroundView) {
        _selectedBackgroundView->setFrame(area);
    }
    layoutDefaultViews(_contentView->bounds());
}

// Frames of the default image and labels by style, as the phone's plain cells place them.
void TableViewCell::layoutDefaultViews(const QRectF& content) {
    double left = ListsStyle::kCellSideMargin;
    const double right = content.width() - ListsStyle::kCellSideMargin;
    // An image view with a null image takes no room. Otherwise the image's size is capped at the
    // content size, and the text starts 15 points after it.
    if (_imageView && !_imageView->image().isNull()) {
        const QSizeF size = imageSize(_imageView->image()).boundedTo(content.size());
        _imageView->setFrame({left, (content.height() - size.height()) / 2, size.width(), size.height()});
        left += size.width() + kImageTextSpacing;
    }
    const auto fit = [&](Label* label, double width) {
        return label ? label->sizeThatFits({std::max(0.0, width), 0}) : QSizeF();
    };
    const double width = right - left;
    switch (_style) {
    case TableViewCellStyle::Default:
        if (_textLabel) {
            _textLabel->setFrame({left, 0, width, content.height()});
        }
        break;
    case TableViewCellStyle::Value1: {
        // The detail gets at most half the width and hugs the right edge. For example, with width
        // 300 and a detail fitting 80, the text gets 300 − 80 − 6 = 214.
        const QSizeF detail = fit(_detailTextLabel, width / 2);
        if (_detailTextLabel) {
            _detailTextLabel->setFrame({right - detail.width(), 0, detail.width(), content.height()});
        }
        if (_textLabel) {
            _textLabel->setFrame({left, 0, std::max(0.0, width - detail.width() - 6), content.height()});
        }
        break;
    }
    case TableViewCellStyle::Value2:
        if (_detailTextLabel) {
            // The detail fills from the left margin to x 91; the text runs from x 97 to the right
            // margin.
            _detailTextLabel->setFrame({left, 0, kValue2TextColumn - left, content.height()});
        }
        if (_textLabel) {
            _textLabel->setFrame(
                {kValue2TextColumn + 6, 0, std::max(0.0, right - kValue2TextColumn - 6), content.height()});
        }
        break;
    case TableViewCellStyle::Subtitle: {
        const double textHeight = fit(_textLabel, width).height();
        const double detailHeight = fit(_detailTextLabel, width).height();
        // Centres the stacked pair vertically. For example, with content height 44, text 20 and
        // detail 16, the text's top is 4 and the detail's is 24.
        const double top = (content.height() - textHeight - detailHeight) / 2;
        if (_textLabel) {
            _textLabel->setFrame({left, top, width, textHeight});
        }
        if (_detailTextLabel) {
            _detailTextLabel->setFrame({left, top + textHeight, width, detailHeight});
        }
        break;
    }
    }
}

void TableViewCell::layoutSubviews() {
    // The part frames are set before the base class runs its own layout pass.
    layoutParts();
    View::layoutSubviews();
}

double TableViewCell::compressedHeightForWidth(double width) {
    // Only the width changes; the origin and current height are kept.
    setFrame({frame().topLeft(), QSizeF(width, frame().height())});
    layoutParts();
    layoutIfNeeded();
    // Fixes the content view's width at its laid-out width, so the fitting size compresses only
    // the height. The constraint is switched off again afterwards, so it does not remain on the
    // cell.
    const ConstraintPtr pinned = LayoutConstraint::make(_contentView->widthAnchor(), LayoutRelation::Equal,
                                                        {}, 1, _contentView->frame().width());
    pinned->setActive(true);
    const double height = _contentView->systemLayoutSizeFittingSize(kLayoutFittingCompressedSize).height();
    pinned->setActive(false);
    return height;
}

void TableViewCell::mousePressEvent(QMouseEvent* event) {
    TableView* table = tableView();
    // Presses with other buttons, or on a cell that is not in a table, go to the base class.
    if (event->button() != Qt::LeftButton || !table) {
        View::mousePressEvent(event);
        return;
    }
    event->accept();
    // Records that this cell took the press, so mouseReleaseEvent only handles a release that
    // follows it.
    _pressed = true;
    table->cellPressed(this);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent* event) {
    TableView* table = tableView();
    if (!_pressed || event->button() != Qt::LeftButton || !table) {
        View::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    _pressed = false;
    // Also tells the table whether the release point lies within the cell's own rect.
    table->cellReleased(this, rect().contains(event->position().toPoint()));
}

} // namespace ui
