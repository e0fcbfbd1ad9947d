/*
 * Stacks one row per Row into a column. Each row shows its title and runs its action on touch-up
 * inside. Rows are 45 tall with 1-point gaps, and the last row's bottom is pinned to this view, so
 * three rows make it 45 × 3 + 2 = 137 tall.
 */
#include "orders/me_menu_view.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/message_setting_view.h"

namespace {
constexpr double kRowHeight = 45;
constexpr double kRowGap = 1;
} // namespace

MeMenuView::MeMenuView(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        auto* view = new MessageSettingView;
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        view->titleLabel()->setText(row.title);
        view->addActionForControlEvents(row.action, ui::ControlEventTouchUpInside);
        addSubview(view);
        _rows.push_back(view);
    }
}

MessageSettingView* MeMenuView::rowWithTitle(const QString& title) const {
    for (MessageSettingView* row : _rows) {
        // Linear search by the shown title text; when titles repeat, the first row added wins.
        if (row->titleLabel()->text() == title) {
            return row;
        }
    }
    return nullptr;
}

void MeMenuView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* above = nullptr;
        for (MessageSettingView* row : _rows) {
            ui::makeConstraints(row, [this, above](ui::ConstraintMaker& make) {
                make.leading.equalTo(this);
                make.trailing.equalTo(this);
                make.height.equalTo(kRowHeight);
                if (above) {
                    make.top.equalTo(above->bottom()).offset(kRowGap);
                } else {
                    make.top.equalTo(this);
                }
            });
            above = row;
        }
        // With no rows nothing pins the bottom, so the rows give the view no height.
        if (above) {
            ui::makeConstraints(above, [this](ui::ConstraintMaker& make) { make.bottom.equalTo(this); });
        }
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
