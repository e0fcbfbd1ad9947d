#pragma once

#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the follow calendar: the start time (shown on a day's first row only), a small arrow
// and the product's name in at most two lines.
class CalendarTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    CalendarTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                          const QString& reuseIdentifier = {});

    [[nodiscard]] ui::Label* timeLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();
    [[nodiscard]] ui::Label* nameLabel();

    void updateConstraints() override;

private:
    ui::Label* _timeLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    ui::Label* _nameLabel = nullptr;
    bool _didSetupConstraints = false;
};
