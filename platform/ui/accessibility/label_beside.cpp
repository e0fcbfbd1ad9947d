#include "platform/ui/accessibility/label_beside.h"

#include "platform/ui/controls/control.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/view.h"

#include <QWidget>
#include <cstdlib>
#include <limits>
#include <utility>

namespace ui {

namespace {

// How far up the superviews a label may sit: a form row, then the form.
constexpr int kLevels = 2;

bool isShownIn(const QWidget* widget, const QWidget* ancestor) {
    for (; widget && widget != ancestor; widget = widget->parentWidget()) {
        if (widget->isHidden()) {
            return false;
        }
    }
    return widget == ancestor;
}

// The root view of the screen `widget` lies on, or nullptr outside any screen.
const QWidget* screenOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* view = qobject_cast<const View*>(widget); view && view->viewController()) {
            return view;
        }
    }
    return nullptr;
}

// The label on the widget's line within `area`, left of it when `left`, else right of it: of those
// beside it, the one whose middle is nearest the widget's (the upper one of two as near), then the
// nearest.
QString nearestOnLine(const QWidget* widget, const QWidget* area, bool left) {
    const QRect self(widget->mapTo(area, QPoint(0, 0)), widget->size());
    const QWidget* screen = screenOf(widget);
    QString best;
    std::pair<int, int> bestDistance{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    for (const Label* label : area->findChildren<Label*>()) {
        if (widget->isAncestorOf(label) || label->text().trimmed().isEmpty() || !isShownIn(label, area) ||
            isPartOfControl(label, area) || screenOf(label) != screen) {
            continue;
        }
        const QRect other(label->mapTo(area, QPoint(0, 0)), label->size());
        if (other.top() > self.bottom() || other.bottom() < self.top()) {
            continue;
        }
        const int gap = left ? self.left() - other.right() : other.left() - self.right();
        // Twice the offset of the middles, less one above, so that of two as near the upper wins.
        const int offset = std::abs(2 * (other.center().y() - self.center().y())) -
                           (other.center().y() < self.center().y() ? 1 : 0);
        const std::pair<int, int> distance{offset, gap};
        if (gap >= -1 && distance < bestDistance) {
            bestDistance = distance;
            best = label->text().trimmed();
        }
    }
    return best;
}

} // namespace

bool isPartOfControl(const QWidget* label, const QWidget* area) {
    for (const QWidget* parent = label->parentWidget(); parent && parent != area;
         parent = parent->parentWidget()) {
        if (qobject_cast<const Control*>(parent)) {
            return true;
        }
    }
    return false;
}

// Only a label of the widget's own screen names it: a screen sliding in beside another, or one laid
// over it, lies on the lines of the other's rows.
QString labelBeside(const QWidget* widget) {
    const QWidget* screen = screenOf(widget);
    const QWidget* area = widget->parentWidget();
    for (int level = 0; area && level < kLevels; ++level, area = area->parentWidget()) {
        for (const bool left : {true, false}) {
            if (QString text = nearestOnLine(widget, area, left); !text.isEmpty()) {
                return text;
            }
        }
        if (area == screen) {
            break;
        }
    }
    return {};
}

} // namespace ui
