#pragma once

#include "platform/ui/layout/solver/solver.h"

#include <vector>

namespace ui::layout::testing {

inline constexpr double kScreenWidth = 320;
inline constexpr double kTopInset = 20;
inline constexpr double kSpacing = 8;

// A column of views down a 320-point screen, each centred, as wide as 280 allows at 999, at least
// 80 wide, stacked 8 apart, with a 30-point intrinsic height held by hugging and compression
// resistance: 4 variables and 8 constraints a view. scripts/solver-comparison builds the same system
// for the reference solver.
class ViewColumn {
public:
    struct View {
        Variable x, y, width, height;
    };

    explicit ViewColumn(int viewCount)
        : _views(viewCount) {
        for (int i = 0; i < viewCount; ++i) {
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
                _constraints.push_back(constraint);
            }
        }
    }

    void addTo(Solver& solver) const {
        for (const Constraint& constraint : _constraints) {
            solver.addConstraint(constraint);
        }
    }

    // Moves the first view down: every view below it follows.
    void setTopInset(Solver& solver, double inset) {
        solver.removeConstraint(_topPins.front());
        _topPins.front() = _views.front().y == inset;
        solver.addConstraint(_topPins.front());
    }

    [[nodiscard]] const std::vector<View>& views() const { return _views; }

private:
    std::vector<View> _views;
    std::vector<Constraint> _topPins;
    std::vector<Constraint> _constraints;
};

} // namespace ui::layout::testing
