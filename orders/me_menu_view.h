#pragma once

#include "platform/ui/core/view.h"

#include <QString>
#include <functional>
#include <vector>

class MessageSettingView;

// The Me tab's menu until the personal centre's own table is built: a column of white rows, each a
// title with an arrow that runs its action when tapped.
class MeMenuView : public ui::View {
    Q_OBJECT

public:
    struct Row {
        QString title;
        std::function<void()> action;
    };

    explicit MeMenuView(const std::vector<Row>& rows);

    // The row with that title, or nullptr.
    [[nodiscard]] MessageSettingView* rowWithTitle(const QString& title) const;

    void updateConstraints() override;

private:
    std::vector<MessageSettingView*> _rows;
    bool _didSetupConstraints = false;
};
