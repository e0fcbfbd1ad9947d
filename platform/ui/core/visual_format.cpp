/*
 * Turns a visual format string into layout constraints. VisualFormatParser reads the text with
 * spaces removed and a single cursor, _position. parse() reads the optional orientation, then
 * alternates bracketed views and the connections between them. The smaller readers (connection,
 * predicates, predicate, number, identifier) each move the cursor past what they consume, or leave
 * it where parse() will notice. Each constraint is stored as soon as its text is read, but the
 * list is handed out only when the whole string was consumed; otherwise
 * constraintsWithVisualFormat logs and returns an empty list.
 */
#include "platform/ui/core/constraint_maker.h"

#include "platform/foundation/log.h"

#include <optional>

namespace ui {

namespace {

// One predicate of a connection or a view size: "==30", ">=80", "20@750", "==other", "metric".
struct Predicate {
    // A default Predicate is a flush, required gap of zero, and parse() uses one wherever no
    // connection was written; view stays null for a number or metric.
    LayoutRelation relation = LayoutRelation::Equal;
    double constant = 0;
    View* view = nullptr;
    double priority = kLayoutPriorityRequired;
};

// A recursive-descent reader of the visual format grammar the screens use.
class VisualFormatParser {
public:
    // Spaces are dropped up front, so "[a] - [b]" reads as "[a]-[b]". The view and metric tables
    // are held by reference and must outlive the parser.
    VisualFormatParser(const QString& format, const QHash<QString, View*>& views,
                       const QHash<QString, double>& metrics)
        : _text(QString(format).remove(QLatin1Char(' ')))
        , _views(views)
        , _metrics(metrics) {}

    // For "H:|-[a(>=80)]-20-[b]|" this yields a.width >= 80, a.leading == superview.leading +
    // kStandardSpacing, b.leading == a.trailing + 20 and superview.trailing == b.trailing.
    std::optional<Constraints> parse() {
        bool horizontal = true;
        // Without a prefix the format is horizontal; with one, the cursor starts after the two
        // characters.
        if (_text.startsWith(QLatin1String("H:")) || _text.startsWith(QLatin1String("V:"))) {
            horizontal = _text.startsWith(QLatin1Char('H'));
            _position = 2;
        }
        // Horizontal formats chain leading to trailing and size widths; vertical ones chain top to
        // bottom and size heights.
        const LayoutAttribute leadingEdge = horizontal ? LayoutAttribute::Leading : LayoutAttribute::Top;
        const LayoutAttribute trailingEdge = horizontal ? LayoutAttribute::Trailing : LayoutAttribute::Bottom;
        const LayoutAttribute length = horizontal ? LayoutAttribute::Width : LayoutAttribute::Height;

        // After a leading "|", the gap to the first view is read at once and waits in pending
        // until that view is known.
        bool pendingSuperview = accept(QLatin1Char('|'));
        std::optional<std::vector<Predicate>> pending = pendingSuperview ? connection() : std::nullopt;
        View* previous = nullptr;
        while (accept(QLatin1Char('['))) {
            View* view = viewName();
            if (!view) {
                return std::nullopt;
            }
            // Each size predicate constrains this view's length, either to a constant or to the
            // named view's same length plus the constant, so "(>=80,<=200)" gives two constraints.
            if (accept(QLatin1Char('('))) {
                const std::optional<std::vector<Predicate>> sizes = predicates(QLatin1Char(')'));
                if (!sizes) {
                    return std::nullopt;
                }
                for (const Predicate& size : *sizes) {
                    add({view, length}, size.relation,
                        size.view ? LayoutAnchor{size.view, length} : LayoutAnchor{}, size.constant,
                        size.priority);
                }
            }
            if (!accept(QLatin1Char(']'))) {
                return std::nullopt;
            }
            // The view's leading edge is tied to the previous view's trailing edge, or to its
            // superview's leading edge, with one constraint per gap predicate. When no gap was
            // written, pending is empty and value_or supplies one flush Predicate.
            if (previous || pendingSuperview) {
                View* before = previous ? previous : view->superview();
                const LayoutAttribute beforeEdge = previous ? trailingEdge : leadingEdge;
                if (!before) {
                    return std::nullopt;
                }
                for (const Predicate& gap : pending.value_or(std::vector<Predicate>{Predicate{}})) {
                    add({view, leadingEdge}, gap.relation, {before, beforeEdge}, gap.constant, gap.priority);
                }
            }
            pendingSuperview = false;
            previous = view;
            // The connection after this view waits in pending for the next view or the closing
            // "|".
            pending = connection();
        }
        // A closing "|" reads superview.trailing == last.trailing + gap, so with "[b]-20-|" b ends
        // 20 short of its superview.
        if (accept(QLatin1Char('|'))) {
            if (!previous || !previous->superview()) {
                return std::nullopt;
            }
            for (const Predicate& gap : pending.value_or(std::vector<Predicate>{Predicate{}})) {
                add({previous->superview(), trailingEdge}, gap.relation, {previous, trailingEdge},
                    gap.constant, gap.priority);
            }
        }
        // Leftover text fails the whole format, and so does a cursor pushed past the end by a
        // failed connection. A format without any view, such as "|-|", fails too.
        if (_position != _text.size() || !previous) {
            return std::nullopt;
        }
        return _constraints;
    }

private:
    bool accept(QChar character) {
        if (_position < _text.size() && _text[_position] == character) {
            ++_position;
            return true;
        }
        return false;
    }

    [[nodiscard]] QChar peek() const { return _position < _text.size() ? _text[_position] : QChar(); }

    // Takes letters, digits and underscores, and moves nothing when none follow.
    QString identifier() {
        const qsizetype start = _position;
        while (_position < _text.size() &&
               (_text[_position].isLetterOrNumber() || _text[_position] == QLatin1Char('_'))) {
            ++_position;
        }
        return _text.mid(start, _position - start);
    }

    // An absent name is logged and gives null, which every caller turns into a failed parse.
    View* viewName() {
        const QString name = identifier();
        View* view = _views.value(name);
        if (!view) {
            foundation::log(QStringLiteral("The visual format names no view \"%1\".").arg(name));
        }
        return view;
    }

    // A literal (an optional minus, then digits and dots) is tried first. A lone "-" is not one,
    // so the cursor goes back and the text is tried as a metric name. When neither fits, the
    // cursor returns to start so the caller can try a view name there.
    std::optional<double> number() {
        const qsizetype start = _position;
        if (peek() == QLatin1Char('-')) {
            ++_position;
        }
        while (_position < _text.size() &&
               (_text[_position].isDigit() || _text[_position] == QLatin1Char('.'))) {
            ++_position;
        }
        if (_position > start && _text.mid(start, _position - start) != QLatin1String("-")) {
            return _text.mid(start, _position - start).toDouble();
        }
        _position = start;
        const QString name = identifier();
        if (_metrics.contains(name)) {
            return _metrics.value(name);
        }
        _position = start;
        return std::nullopt;
    }

    // relation? (number | metric | view) (@ priority)?
    std::optional<Predicate> predicate() {
        Predicate result;
        // Without a relation sign, the predicate is an equality.
        if (_text.mid(_position, 2) == QLatin1String("==")) {
            _position += 2;
        } else if (_text.mid(_position, 2) == QLatin1String(">=")) {
            result.relation = LayoutRelation::GreaterThanOrEqual;
            _position += 2;
        } else if (_text.mid(_position, 2) == QLatin1String("<=")) {
            result.relation = LayoutRelation::LessThanOrEqual;
            _position += 2;
        }
        // Numbers and metrics are tried before view names, so a name found in both tables reads as
        // the metric.
        if (const std::optional<double> value = number()) {
            result.constant = *value;
        } else if (View* view = viewName()) {
            result.view = view;
        } else {
            return std::nullopt;
        }
        // The priority may be a number or a metric: "20@750" gives constant 20 at priority 750.
        if (accept(QLatin1Char('@'))) {
            const std::optional<double> priority = number();
            if (!priority) {
                return std::nullopt;
            }
            result.priority = *priority;
        }
        return result;
    }

    // One or more comma-separated predicates, then the closing character.
    std::optional<std::vector<Predicate>> predicates(QChar end) {
        std::vector<Predicate> list;
        do {
            const std::optional<Predicate> next = predicate();
            if (!next) {
                return std::nullopt;
            }
            list.push_back(*next);
        } while (accept(QLatin1Char(',')));
        if (!accept(end)) {
            return std::nullopt;
        }
        return list;
    }

    // After a view or the leading "|": "-" (standard), "-N-", "-(preds)-", or nothing (flush). An empty
    // optional is flush; a failed parse leaves the position on the bad text, which parse() rejects.
    std::optional<std::vector<Predicate>> connection() {
        if (!accept(QLatin1Char('-'))) {
            return std::nullopt;
        }
        // A bare "-" right before a view or "|" means the standard spacing, as in "[a]-[b]".
        if (peek() == QLatin1Char('[') || peek() == QLatin1Char('|')) {
            return std::vector<Predicate>{Predicate{LayoutRelation::Equal, kStandardSpacing}};
        }
        std::optional<std::vector<Predicate>> gaps;
        if (accept(QLatin1Char('('))) {
            gaps = predicates(QLatin1Char(')'));
        } else if (const std::optional<Predicate> gap = predicate()) {
            gaps = std::vector<Predicate>{*gap};
        }
        // Moving the cursor past the end makes every later accept fail and the final check in
        // parse() reject the format.
        if (!gaps || !accept(QLatin1Char('-'))) {
            _position = _text.size() + 1;
            return std::nullopt;
        }
        return gaps;
    }

    // Every constraint has multiplier 1; the second anchor is empty for a constant size.
    void add(LayoutAnchor first, LayoutRelation relation, LayoutAnchor second, double constant,
             double priority) {
        ConstraintPtr constraint = LayoutConstraint::make(first, relation, second, 1, constant);
        constraint->setPriority(priority);
        _constraints.push_back(constraint);
    }

    QString _text;
    const QHash<QString, View*>& _views;
    const QHash<QString, double>& _metrics;
    qsizetype _position = 0;
    Constraints _constraints;
};

} // namespace

Constraints constraintsWithVisualFormat(const QString& format, const QHash<QString, View*>& views,
                                        const QHash<QString, double>& metrics) {
    // A partly read format gives nothing: the stored constraints reach the caller only on success.
    if (std::optional<Constraints> constraints = VisualFormatParser(format, views, metrics).parse()) {
        return *constraints;
    }
    foundation::log(QStringLiteral("Unable to read the visual format \"%1\".").arg(format));
    return {};
}

} // namespace ui
