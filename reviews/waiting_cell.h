/*
 * Declares the pending row's cell: subviews made on first access and kept, setters for the model's
 * values, and the closure that the comment button calls with the cell.
 */
#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/lists/table_view_cell.h"

#include <QUrl>
#include <functional>

// A product that waits for a review: its picture, name, date and status, and the "去评价" button,
// which reports the cell to its owner.
class WaitingCell : public ui::TableViewCell {
    Q_OBJECT

public:
    // WaitingCellView registers and dequeues cells under this identifier; it is also the default
    // reuse identifier.
    static constexpr auto kReuseIdentifier = "Cell";
    // The fixed height WaitingCellView gives every row.
    static constexpr double kRowHeight = 70;

    explicit WaitingCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    // Each getter creates its view on the first call and returns the same one after that; the
    // constructor calls them all.
    [[nodiscard]] ui::ImageView* photoImageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* timeLabel();
    [[nodiscard]] ui::Label* statusLabel();
    [[nodiscard]] ui::Button* commentButton();

    void setPhoto(const QUrl& url);
    void setTitle(const QString& title);
    void setTime(const QString& time);
    void setStatus(const QString& status);
    // Replaced each time the row is filled; a cell with no closure ignores taps.
    void setSelectedCommentButton(std::function<void(WaitingCell*)> block) {
        _selectedCommentButton = std::move(block);
    }

    void updateConstraints() override;

private:
    void handleCommentButton();

    ui::ImageView* _photoImageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _timeLabel = nullptr;
    ui::Label* _statusLabel = nullptr;
    ui::Button* _commentButton = nullptr;
    std::function<void(WaitingCell*)> _selectedCommentButton;
    // Keeps updateConstraints from adding the same constraints again on later passes.
    bool _didSetupConstraints = false;
};
