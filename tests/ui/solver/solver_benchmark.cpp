#include "platform/ui/layout/solver/solver.h"

#include <benchmark/benchmark.h>

namespace ui::layout {
namespace {

constexpr int kViewCount = 100;
constexpr double kScreenWidth = 320;
constexpr double kTopInset = 20;
constexpr double kSpacing = 8;

// A column of views down a 320-point screen, each centred, as wide as 280 allows at 999, at least
// 80 wide, stacked 8 apart, with a 30-point intrinsic height held by hugging and compression
// resistance: 4 variables and 8 constraints a view.
class ViewColumn {
public:
    struct View {
        Variable x, y, width, height;
    };

    explicit ViewColumn(Solver& solver)
        : _solver(solver)
        , _views(kViewCount) {
        for (int i = 0; i < kViewCount; ++i) {
            const View& view = _views[i];
            const Expression top = i == 0 ? Expression(kTopInset) : _views[i - 1].y + _views[i - 1].height;
            _topPins.push_back(view.y == top + (i == 0 ? 0 : kSpacing));
            for (const Constraint& constraint : {
                     view.x >= 0,
                     view.x + view.width <= kScreenWidth,
                     view.x + view.width * 0.5 == kScreenWidth * 0.5,
                     (view.width == 280) | 999,
                     view.width >= 80,
                     _topPins.back(),
                     (view.height <= 30) | 250,
                     (view.height >= 30) | 750,
                 }) {
                solver.addConstraint(constraint);
            }
        }
    }

    // Moves the first view down: every view below it follows.
    void setTopInset(double inset) {
        _solver.removeConstraint(_topPins.front());
        _topPins.front() = _views.front().y == inset;
        _solver.addConstraint(_topPins.front());
    }

    [[nodiscard]] const View& view(int index) const { return _views[index]; }

private:
    Solver& _solver;
    std::vector<View> _views;
    std::vector<Constraint> _topPins;
};

void BM_FullSolve(benchmark::State& state) {
    for (auto _ : state) {
        Solver solver;
        const ViewColumn column(solver);
        solver.updateVariables();
        benchmark::DoNotOptimize(column.view(kViewCount - 1).y.value());
    }
}
BENCHMARK(BM_FullSolve)->Unit(benchmark::kMicrosecond);

void BM_ConstantChange(benchmark::State& state) {
    Solver solver;
    ViewColumn column(solver);
    solver.updateVariables();
    int step = 0;
    for (auto _ : state) {
        column.setTopInset(kTopInset + (++step % 2));
        solver.updateVariables();
        benchmark::DoNotOptimize(column.view(kViewCount - 1).y.value());
    }
}
BENCHMARK(BM_ConstantChange)->Unit(benchmark::kMicrosecond);

void BM_SuggestValue(benchmark::State& state) {
    Solver solver;
    const ViewColumn column(solver);
    const Variable& width = column.view(0).width;
    solver.addEditVariable(width, 999.5);
    int step = 0;
    for (auto _ : state) {
        solver.suggestValue(width, 200 + (++step % 2) * 20);
        solver.updateVariables();
        benchmark::DoNotOptimize(column.view(0).x.value());
    }
}
BENCHMARK(BM_SuggestValue)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ui::layout
