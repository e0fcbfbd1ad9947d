#pragma once

#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class Label;
}

// A notice of the message centre: its text, wrapped at any character over as many lines as it
// needs, and its date under it.
class MeNotificationTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    MeNotificationTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                const QString& reuseIdentifier = {});

    [[nodiscard]] ui::Label* contentLabel();
    [[nodiscard]] ui::Label* timeLabel();

    void layoutSubviews() override;
    void updateConstraints() override;

private:
    ui::Label* _contentLabel = nullptr;
    ui::Label* _timeLabel = nullptr;
    bool _didSetupConstraints = false;
};
