// Scrolling a table of 10,000 rows of wrapped Chinese text whose heights are measured on a template
// cell, a screen height per step, each step drawn as a frame.

#include "platform/ui/controls/label.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/lists/table_view.h"

#include <QFile>
#include <QPixmap>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace ui;

namespace {

constexpr int kRows = 10000;
constexpr double kWidth = 320;
constexpr double kHeight = 568;

// The labels form a vertical chain: 10 above the title, 6 between the labels, and 10 below the
// note, with 15-point side insets. Because the chain runs from the content view's top to its
// bottom, compressedHeightForWidth can derive a row's height from the text it holds.
class NoteCell : public TableViewCell {
public:
    NoteCell(TableViewCellStyle style, const QString& identifier)
        : TableViewCell(style, identifier)
        , title(new Label)
        , note(new Label) {
        View* content = contentView();
        for (Label* label : {title, note}) {
            label->setTranslatesAutoresizingMaskIntoConstraints(false);
            content->addSubview(label);
        }
        note->setNumberOfLines(0);
        LayoutConstraint::activateConstraints({
            LayoutConstraint::make(title->top(), LayoutRelation::Equal, content->top(), 1, 10),
            LayoutConstraint::make(title->leading(), LayoutRelation::Equal, content->leading(), 1, 15),
            LayoutConstraint::make(title->trailing(), LayoutRelation::Equal, content->trailing(), 1, -15),
            LayoutConstraint::make(note->top(), LayoutRelation::Equal, title->bottom(), 1, 6),
            LayoutConstraint::make(note->leading(), LayoutRelation::Equal, title->leading()),
            LayoutConstraint::make(note->trailing(), LayoutRelation::Equal, title->trailing()),
            LayoutConstraint::make(note->bottom(), LayoutRelation::Equal, content->bottom(), 1, -10),
        });
    }

    // Both the shown cell and the template cell go through this method, so a row is measured with
    // the same text it later shows. The note repeats the sentence 1 + row % 4 times, so heights
    // cycle over four lengths: row 5 gets two repeats.
    void fill(int row) {
        static const QString kSentence = QStringLiteral("限时抢购的赠品今天下午三点开抢，先到先得。");
        title->setText(QStringLiteral("第%1号商品").arg(row));
        note->setText(kSentence.repeated(1 + row % 4));
    }

    Label* title;
    Label* note;
};

// One object answers both as data source and as delegate. The casts assume that "Note" was
// registered with NoteCell, which configure does.
class Notes : public TableViewDataSource, public TableViewDelegate {
public:
    int tableViewNumberOfRowsInSection(TableView* /*table*/, int /*section*/) override { return kRows; }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        auto* cell = static_cast<NoteCell*>(table->dequeueReusableCellWithIdentifier("Note"));
        cell->fill(path.row);
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        auto* cell = static_cast<NoteCell*>(table->templateCellForReuseIdentifier("Note"));
        cell->fill(path.row);
        // The row height is the template's compressed height at the table's current width plus one
        // point.
        return cell->compressedHeightForWidth(table->bounds().width()) + 1;
    }
};

// Returns 0 when the status file cannot be opened or has no VmHWM line. Otherwise it skips the 6
// characters of "VmHWM:" and takes the first number, which is in kB, and divides by 1024. For
// example, "VmHWM:  204800 kB" becomes 200.
double peakResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return 0;
}

// The two scroll benchmarks differ only in the estimated row height passed here.
void configure(TableView& table, Notes& notes, double estimatedRowHeight) {
    table.setFrame({0, 0, kWidth, kHeight});
    table.registerClassForCellReuseIdentifier<NoteCell>("Note");
    table.setEstimatedRowHeight(estimatedRowHeight);
    table.setDataSource(&notes);
    table.setDelegate(&notes);
}

// One step: move a screen height (back to the top after the end), lay the new cells out, draw.
void scrollByScreens(benchmark::State& state, double estimatedRowHeight) {
    Notes notes;
    TableView table;
    configure(table, notes, estimatedRowHeight);
    table.reloadData();
    table.layoutIfNeeded();
    QPixmap frame(static_cast<int>(kWidth), static_cast<int>(kHeight));
    std::vector<double> steps;
    int mostLive = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Each step moves one screen height down. Once that would pass the largest offset, the
        // table goes back to the top: with a largest offset of 10000, an offset of 9800 gives
        // 10368, so the next offset is 0.
        double y = table.contentOffset().y() + kHeight;
        if (y > table.maximumContentOffset().y()) {
            y = 0;
        }
        table.setContentOffset({0, y});
        table.layoutIfNeeded();
        // Rendering into the pixmap puts drawing cost into each step's time, along with layout.
        table.render(&frame);
        steps.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mostLive = std::max(mostLive, table.numberOfLiveCells());
    }
    // After sorting, index size / 2 is the median, or the upper of the two middle steps when the
    // count is even. With 400 iterations that is index 200.
    std::sort(steps.begin(), steps.end());
    // The guard only matters if the state loop never ran.
    state.counters["median_step_ms"] = steps.empty() ? 0 : steps[steps.size() / 2];
    state.counters["worst_step_ms"] = steps.empty() ? 0 : steps.back();
    state.counters["live_cells"] = mostLive;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

void BM_ScrollTenThousandRowsMeasuredLazily(benchmark::State& state) {
    scrollByScreens(state, TableView::kAutomaticDimension);
}
BENCHMARK(BM_ScrollTenThousandRowsMeasuredLazily)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_ScrollTenThousandRowsMeasuredUpFront(benchmark::State& state) {
    scrollByScreens(state, 0);
}
BENCHMARK(BM_ScrollTenThousandRowsMeasuredUpFront)->Unit(benchmark::kMillisecond)->Iterations(400);

// reloadData when every row's height is measured at once.
void BM_ReloadTenThousandMeasuredRows(benchmark::State& state) {
    Notes notes;
    TableView table;
    // No layout is run in this benchmark, so each iteration times only reloadData on 10,000 rows.
    configure(table, notes, 0);
    for (auto _ : state) {
        table.reloadData();
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_ReloadTenThousandMeasuredRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
