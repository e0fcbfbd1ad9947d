#include "platform/ui/layout/solver/solver.h"
#include "tests/ui/solver/view_column.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

// Our side of scripts/solver-comparison, which keeps it running beside the reference solver: for each
// line on standard input naming a number of views and a batch size, makes that many view columns,
// then solves each with a new solver, and answers one JSON line a solve: the seconds it took and the
// solved x, y, width and height of every view. The solvers are freed after the batch, untimed.
int main() {
    int viewCount = 0;
    int batch = 0;
    while (std::cin >> viewCount >> batch) {
        std::vector<std::unique_ptr<ui::layout::testing::ViewColumn>> columns;
        for (int i = 0; i < batch; ++i) {
            columns.push_back(std::make_unique<ui::layout::testing::ViewColumn>(viewCount));
        }
        std::vector<std::unique_ptr<ui::layout::Solver>> solvers;
        std::vector<std::chrono::duration<double>> took;
        for (const auto& column : columns) {
            const auto start = std::chrono::steady_clock::now();
            auto solver = std::make_unique<ui::layout::Solver>();
            column->addTo(*solver);
            solver->updateVariables();
            took.push_back(std::chrono::steady_clock::now() - start);
            solvers.push_back(std::move(solver));
        }
        for (int i = 0; i < batch; ++i) {
            std::ostringstream reply;
            reply.precision(12);
            reply << R"({"seconds":)" << took[i].count() << R"(,"values":[)";
            const char* separator = "";
            for (const auto& view : columns[i]->views()) {
                for (const ui::layout::Variable* variable : {&view.x, &view.y, &view.width, &view.height}) {
                    reply << separator << variable->value();
                    separator = ",";
                }
            }
            std::cout << reply.str() << "]}" << std::endl;
        }
    }
    return 0;
}
