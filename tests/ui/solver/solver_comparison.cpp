#include "platform/ui/layout/solver/solver.h"
#include "tests/ui/solver/view_column.h"

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>

// Our side of scripts/solver-comparison, which keeps it running beside the reference solver: for each
// line on standard input naming a number of views, solves that view column with a new solver (the
// constraints made beforehand) and answers one JSON line: the seconds the solve took and the solved
// x, y, width and height of every view.
int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const ui::layout::testing::ViewColumn column(std::stoi(line));
        std::chrono::duration<double> took{};
        {
            const auto start = std::chrono::steady_clock::now();
            ui::layout::Solver solver;
            column.addTo(solver);
            solver.updateVariables();
            took = std::chrono::steady_clock::now() - start;
        }
        std::ostringstream reply;
        reply.precision(12);
        reply << R"({"seconds":)" << took.count() << R"(,"values":[)";
        const char* separator = "";
        for (const auto& view : column.views()) {
            for (const ui::layout::Variable* variable : {&view.x, &view.y, &view.width, &view.height}) {
                reply << separator << variable->value();
                separator = ",";
            }
        }
        std::cout << reply.str() << "]}" << std::endl;
    }
    return 0;
}
