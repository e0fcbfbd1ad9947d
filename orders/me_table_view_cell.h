#pragma once

#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the Me tab's menu: its icon, its title and an arrow.
class MeTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    explicit MeTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             const QString& reuseIdentifier = {});

    [[nodiscard]] ui::ImageView* cellImageView() const { return _cellImageView; }
    [[nodiscard]] ui::Label* cellTitleLabel() const { return _cellTitleLabel; }

    void updateConstraints() override;

private:
    ui::ImageView* _cellImageView;
    ui::Label* _cellTitleLabel;
    bool _didSetupConstraints = false;
};
