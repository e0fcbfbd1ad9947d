/*
 * Times the constraint layout engine with Google Benchmark in three situations: activating and
 * solving a fresh chain of 100 constrained rows, re-solving that chain after one constant changes,
 * and measuring the compressed fitting height of a template cell 1000 times per iteration. The
 * cell measurement runs twice, once with a font-backed ui::Label and once with WrappingTextView,
 * so the gap between the two shows how much of the cost is text measurement. ChainedScreen builds
 * the rows and collects their constraints without installing them, so each benchmark decides when
 * activation happens and whether it is timed.
 */
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/view.h"
#include "tests/ui/core/test_views.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using ui::testing::FixedSizeView;
using ui::testing::WrappingTextView;

// Number of rows in ChainedScreen.
constexpr int kViews = 100;
// Number of cells measured in each timed iteration.
constexpr int kCells = 1000;

// A screen of 100 rows chained downwards, each pinned to both sides with its own intrinsic height.
struct ChainedScreen {
    // Four screens tall so the whole chain fits: row heights cycle 12 to 18, which gives 1495 for
    // 100 rows; with 99 gaps of 5 and the top offset of 20, the chain needs 2010 points.
    std::unique_ptr<ui::View> root = std::make_unique<ui::View>(QRectF(0, 0, 320, 568 * 4));
    ui::Constraints constraints;
    // Handle to the first row's top, the only vertical tie to the root; every later row hangs from
    // the one before, so changing this constant moves the whole chain.
    ui::ConstraintPtr firstTop;

    ChainedScreen() {
        ui::View* previous = nullptr;
        for (int index = 0; index < kViews; ++index) {
            // index % 7 gives heights 12 to 18, so neighbouring rows differ.
            auto* row = new FixedSizeView(QSizeF(200, 12 + index % 7));
            root->addSubview(row);
            // prepareConstraints builds the constraints without installing them; the benchmarks
            // activate the collected set themselves.
            const ui::Constraints made = ui::prepareConstraints(row, [&](auto& make) {
                make.leading.equalTo(root.get()).offset(10);
                make.trailing.equalTo(root.get()).offset(-10);
                if (previous) {
                    make.top.equalTo(previous->bottom()).offset(5);
                } else {
                    firstTop = make.top.equalTo(root.get()).offset(20).constraint();
                }
            });
            // Collected into one set so a single activateConstraints call installs all 300, three
            // per row.
            constraints.insert(constraints.end(), made.begin(), made.end());
            previous = row;
        }
    }
};

void FullLayoutPassOf100ConstrainedViews(benchmark::State& state) {
    for (auto _ : state) {
        // Building and destroying the screen are paused out, so only activation plus the first
        // layout pass is measured.
        state.PauseTiming();
        auto screen = std::make_unique<ChainedScreen>();
        state.ResumeTiming();
        ui::LayoutConstraint::activateConstraints(screen->constraints);
        screen->root->layoutIfNeeded();
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FullLayoutPassOf100ConstrainedViews)->Unit(benchmark::kMicrosecond);

void ConstantChangeThenLayoutPass(benchmark::State& state) {
    // Built, activated and laid out once before the loop, so each timed iteration is only an
    // incremental re-solve.
    ChainedScreen screen;
    ui::LayoutConstraint::activateConstraints(screen.constraints);
    screen.root->layoutIfNeeded();
    double offset = 20;
    for (auto _ : state) {
        // Alternates 20 and 60 so every iteration sets a constant different from the current one.
        offset = offset == 20 ? 60 : 20;
        screen.firstTop->setConstant(offset);
        screen.root->layoutIfNeeded();
    }
}
BENCHMARK(ConstantChangeThenLayoutPass)->Unit(benchmark::kMicrosecond);

// One off-screen template cell whose content is a wrapping label 10 points in from every edge; each
// measurement refills the label and takes the compressed fitting height plus 1, as the lists do.
void Measure1000TemplateCellHeights(benchmark::State& state) {
    // The cell and its content share one 320 by 44 frame, and the label is pinned 10 points inside
    // content on every edge.
    ui::View cell(QRectF(0, 0, 320, 44));
    auto* content = new ui::View(QRectF(0, 0, 320, 44));
    cell.addSubview(content);
    auto* label = new ui::Label();
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setNumberOfLines(0);
    content->addSubview(label);
    ui::makeConstraints(label, [&](auto& make) { make.edges.equalTo(content).inset(10); });
    // 300 is the content width of 320 less the two 10-point insets, the width the label wraps at.
    label->setPreferredMaxLayoutWidth(300);
    const QString review = QStringLiteral("东西很好，物流也快，包装完整，下次还会再来抢购。");
    double total = 0;
    for (auto _ : state) {
        for (int row = 0; row < kCells; ++row) {
            // repeated(1 + row % 6) gives one to six copies and left(10 + row % 120) keeps at most
            // 10 to 129 characters, so the text length varies from row to row.
            label->setText(review.repeated(1 + row % 6).left(10 + row % 120));
            total += content->systemLayoutSizeFittingSize(ui::kLayoutFittingCompressedSize).height() + 1;
        }
    }
    // Consumes the sum so the measurements are not optimised away.
    benchmark::DoNotOptimize(total);
}
BENCHMARK(Measure1000TemplateCellHeights)->Unit(benchmark::kMillisecond);

// The same with a stand-in label of fixed glyph metrics: the layout's share of the cost.
void Measure1000TemplateCellHeightsLayoutOnly(benchmark::State& state) {
    ui::View cell(QRectF(0, 0, 320, 44));
    auto* content = new ui::View(QRectF(0, 0, 320, 44));
    cell.addSubview(content);
    // Starts with no characters; setCharacters below gives each row its length.
    auto* label = new WrappingTextView(0);
    content->addSubview(label);
    ui::makeConstraints(label, [&](auto& make) { make.edges.equalTo(content).inset(10); });
    label->setPreferredMaxLayoutWidth(300);
    double total = 0;
    for (auto _ : state) {
        for (int row = 0; row < kCells; ++row) {
            // 10 to 99 characters per row, against the wrap width of 300.
            label->setCharacters(10 + row % 90);
            total += content->systemLayoutSizeFittingSize(ui::kLayoutFittingCompressedSize).height() + 1;
        }
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(Measure1000TemplateCellHeightsLayoutOnly)->Unit(benchmark::kMillisecond);

} // namespace
