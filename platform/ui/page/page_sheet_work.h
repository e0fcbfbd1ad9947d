#pragma once

#include "platform/ui/page/page_styles.h"
#include "platform/ui/page/page_tags.h"

#include <QStringView>
#include <QtGlobal>
#include <array>
#include <limits>
#include <vector>

namespace ui {

// What matching a page's style sheets costs the layout, reckoned as the page is read, so that the
// sheets keep only the selectors it can afford. The layout matches every element against the
// selectors of the sheets before it, and again each of its ancestors: an element, and each of its
// ancestors once for every element it holds, is an evaluation. An evaluation costs, in units of
// some 4 ns:
// - kSheetWork for each sheet that holds a rule, whatever its rules;
// - kTestWork for each selector;
// - for each selector whose last compound may match the element (its name, classes and id; any
//   other part is taken as matching): kDeclarationWork for each of its rule's declarations,
//   kAncestorStepWork for each ancestor it looks through when it names one, and kSiblingStepWork for
//   each step of a search of siblings when it names one. The layout finds the sibling before an element
//   by a search of its parent's children, as many steps as the element's place among them: a '+'
//   costs that place, and a '~', which looks at each sibling before in turn, half its square. The
//   place is the element's or an ancestor's, the widest, since a sibling named before an ancestor
//   is looked for from that ancestor.
class PageSheetWork {
public:
    static constexpr qint64 kSheetWork = 128;
    static constexpr qint64 kTestWork = 1;
    static constexpr qint64 kDeclarationWork = 45;
    static constexpr qint64 kAncestorStepWork = 8;
    static constexpr qint64 kSiblingStepWork = 1;

    // A style sheet read: it keeps the selectors that the page's first PageStyles::kMaximumRules
    // leave it, and each is given a bit of the masks below. Answers the bits of its selectors, which
    // the elements open around the sheet take as matching.
    quint64 addSheet(PageSheet& sheet);
    // The selectors whose last compound an element may match, by its name (`name` as the page wrote
    // it for an Unknown tag) and the id and classes it keeps.
    [[nodiscard]] quint64 mayMatch(PageTag tag, QStringView name, QStringView id, QStringView classes) const;
    // An element ends: at `depth` and at the widest `place` among its siblings of it and its ancestors,
    // with `selectors` it may match, evaluated `evaluations` times (once for itself and once for each
    // element it holds).
    void elementEnded(quint64 selectors, int depth, int place, qint64 evaluations);
    // How many selectors of each sheet added, in order, the page keeps: the first ones, while what
    // they cost stays within `most`.
    [[nodiscard]] std::vector<qsizetype> keptSelectors(qint64 most) const;

private:
    // More than any page may spend on its selectors; sums are held there.
    static constexpr qint64 kUnaffordable = std::numeric_limits<qint64>::max() / 4;

    struct Selector {
        int sheet;
        qint64 declarations;
        bool walksAncestors;
        int adjacentSiblings;
        int generalSiblings;
        PageTag tag;  // Unknown for any element
        QString name; // an element name the tags do not know, or empty
        QStringList classes;
        QString id;
        qint64 matchWork = 0; // what the evaluations it may match cost
    };
    struct Sheet {
        qsizetype selectors;
        qint64 evaluationsBefore;
    };

    [[nodiscard]] static bool hasClass(QStringView classes, QStringView wanted);

    std::vector<Selector> _selectors;
    std::vector<Sheet> _sheets;
    qint64 _evaluations = 0;
    quint64 _anyElement = 0; // selectors whose last compound names no element the tags know
    quint64 _plain = 0;      // selectors whose last compound asks for no class or id
    std::array<quint64, std::size_t(PageTag::Count)> _byTag{};
};

} // namespace ui
