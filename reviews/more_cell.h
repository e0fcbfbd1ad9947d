#pragma once

#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/lists/table_view_cell.h"

// The see-more row at the end of a review list: a grey title centred in the row and an arrow at its
// right end. The user sets the title's text; a tap on it is recognised by the cell's exact class.
class MoreCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "MoreCell";

    explicit MoreCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                      const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();
    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};
