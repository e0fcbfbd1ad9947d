/*
 * Keeps a page's stylesheet selectors as the bits of a quint64, in the order their sheets came,
 * and charges each its matching work. addSheet gives each selector the next bit and files it by
 * tag; mayMatch picks an element's candidates; elementEnded charges those given; keptSelectors
 * counts, per sheet, how many fit a budget.
 */
#include "platform/ui/page/page_sheet_work.h"

#include <algorithm>
#include <bit>

namespace ui {

quint64 PageSheetWork::addSheet(PageSheet& sheet) {
    const int index = int(_sheets.size());
    quint64 added = 0;
    qsizetype kept = 0;
    for (auto rule = sheet.rules.begin(); rule != sheet.rules.end();) {
        // Selectors past kMaximumRules in all are cut off, and a rule left with none is erased
        // from the sheet.
        const qsizetype room = PageStyles::kMaximumRules - qsizetype(_selectors.size());
        if (rule->selectors.size() > room) {
            rule->selectors.resize(room);
        }
        if (rule->selectors.isEmpty()) {
            rule = sheet.rules.erase(rule);
            continue;
        }
        for (const PageSelector& selector : std::as_const(rule->selectors)) {
            const PageTag tag = selector.name.isEmpty() ? PageTag::Unknown : pageTagNamed(selector.name);
            // The bit is the selector's index in _selectors; an unknown or absent tag files it
            // under _anyElement, which mayMatch takes for every element.
            const quint64 bit = quint64(1) << _selectors.size();
            _selectors.push_back({index, rule->declarationCount, selector.walksAncestors,
                                  selector.adjacentSiblings, selector.generalSiblings, tag,
                                  tag == PageTag::Unknown ? selector.name : QString(), selector.classes,
                                  selector.id});
            (tag == PageTag::Unknown ? _anyElement : _byTag[std::size_t(tag)]) |= bit;
            _plain |= selector.classes.isEmpty() && selector.id.isEmpty() ? bit : 0;
            added |= bit;
            ++kept;
        }
        ++rule;
    }
    _sheets.push_back({kept, _evaluations});
    return added;
}

quint64 PageSheetWork::mayMatch(PageTag tag, QStringView name, QStringView id, QStringView classes) const {
    const quint64 named = _anyElement | (tag == PageTag::Unknown ? 0 : _byTag[std::size_t(tag)]);
    quint64 found = named & _plain;
    if (id.isEmpty() && classes.isEmpty()) {
        return found;
    }
    // Each turn takes the lowest set bit: for rest 0b1010, countr_zero gives selector 1, rest &
    // -rest gives 0b10, and rest & (rest - 1) leaves 0b1000.
    for (quint64 rest = named & ~_plain; rest != 0; rest &= rest - 1) {
        const Selector& selector = _selectors[std::size_t(std::countr_zero(rest))];
        bool matches = selector.id.isEmpty() || selector.id.compare(id, Qt::CaseInsensitive) == 0;
        for (qsizetype i = 0; i < selector.classes.size() && matches; ++i) {
            matches = hasClass(classes, selector.classes.at(i));
        }
        found |= matches ? rest & -rest : 0;
    }
    // A name the tags do not know is told apart only here, where it is rare.
    for (quint64 unknown = found & _anyElement; unknown != 0; unknown &= unknown - 1) {
        const Selector& selector = _selectors[std::size_t(std::countr_zero(unknown))];
        // A named selector under _anyElement stays only for an element whose tag is also unknown
        // and whose name is the same in any case; an unnamed one stays.
        if (!selector.name.isEmpty() &&
            (tag != PageTag::Unknown || selector.name.compare(name, Qt::CaseInsensitive) != 0)) {
            found &= ~(unknown & -unknown);
        }
    }
    return found;
}

void PageSheetWork::elementEnded(quint64 selectors, int depth, int place, qint64 evaluations) {
    _evaluations += evaluations;
    for (; selectors != 0; selectors &= selectors - 1) {
        Selector& selector = _selectors[std::size_t(std::countr_zero(selectors))];
        const qint64 ancestorSteps = selector.walksAncestors ? depth : 0;
        const qint64 siblingSteps =
            selector.adjacentSiblings * qint64(place) + selector.generalSiblings * qint64(place) * place / 2;
        const qint64 work =
            std::min(kUnaffordable, kDeclarationWork * selector.declarations +
                                        kAncestorStepWork * ancestorSteps + kSiblingStepWork * siblingSteps);
        // Capping evaluations at kUnaffordable / work keeps their product with work within
        // kUnaffordable, and the sum is capped again.
        selector.matchWork =
            std::min(kUnaffordable, selector.matchWork + std::min(kUnaffordable / work, evaluations) * work);
    }
}

std::vector<qsizetype> PageSheetWork::keptSelectors(qint64 most) const {
    std::vector<qsizetype> kept(_sheets.size(), 0);
    qint64 work = 0;
    std::size_t next = 0;
    for (std::size_t sheet = 0; sheet < _sheets.size(); ++sheet) {
        // A sheet pays only for the evaluations made after it was added.
        const qint64 evaluations = _evaluations - _sheets[sheet].evaluationsBefore;
        for (qsizetype i = 0; i < _sheets[sheet].selectors; ++i, ++next) {
            const qint64 cost = (i == 0 ? kSheetWork * evaluations : 0) + kTestWork * evaluations +
                                _selectors[next].matchWork;
            // The first selector that does not fit ends the count, so each sheet keeps a prefix
            // and the sheets after keep none.
            if (work + cost > most) {
                return kept;
            }
            work += cost;
            ++kept[sheet];
        }
    }
    return kept;
}

bool PageSheetWork::hasClass(QStringView classes, QStringView wanted) {
    // Classes are space-separated words; an empty or blank list holds none.
    for (const QStringView word : classes.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (word.compare(wanted, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace ui
