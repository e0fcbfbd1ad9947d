/*
 * Times the solver on a column of views in three ways. The first builds and solves a fresh system
 * each iteration, at 100 and 1000 views. The second re-solves after the column's top inset
 * changes. The third re-solves after a new suggested value for an edit variable on the first
 * view's width. Each passes a solved value to DoNotOptimize, so the solve that produces it is
 * kept.
 */
#include "platform/ui/layout/solver/solver.h"
#include "tests/ui/solver/view_column.h"

#include <benchmark/benchmark.h>

namespace ui::layout {
namespace {

using testing::kTopInset;
using testing::ViewColumn;

void BM_FullSolve(benchmark::State& state) {
    const int views = int(state.range(0));
    for (auto _ : state) {
        const ViewColumn column(views);
        Solver solver;
        column.addTo(solver);
        solver.updateVariables();
        benchmark::DoNotOptimize(column.views().back().y.value());
    }
}
BENCHMARK(BM_FullSolve)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ConstantChange(benchmark::State& state) {
    ViewColumn column(100);
    Solver solver;
    column.addTo(solver);
    solver.updateVariables();
    int step = 0;
    for (auto _ : state) {
        // ++step % 2 alternates the inset between kTopInset + 1 and kTopInset, so every iteration
        // is a real change rather than a repeat of the last value.
        column.setTopInset(solver, kTopInset + (++step % 2));
        solver.updateVariables();
        benchmark::DoNotOptimize(column.views().back().y.value());
    }
}
BENCHMARK(BM_ConstantChange)->Unit(benchmark::kMicrosecond);

void BM_SuggestValue(benchmark::State& state) {
    const ViewColumn column(100);
    Solver solver;
    column.addTo(solver);
    const Variable& width = column.views().front().width;
    solver.addEditVariable(width, 999.5);
    int step = 0;
    for (auto _ : state) {
        // Alternates suggestions of 220 and 200, so each solve moves the width.
        solver.suggestValue(width, 200 + (++step % 2) * 20);
        solver.updateVariables();
        benchmark::DoNotOptimize(column.views().front().x.value());
    }
}
BENCHMARK(BM_SuggestValue)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ui::layout
