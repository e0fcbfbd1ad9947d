#pragma once

#include "platform/ui/core/view.h"

class OrangeButtonView;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// The header of one day of the follow calendar: a calendar mark, the day and, in an orange
// button at the right, whether that day's snatch has ended or is to come.
class CalendarTableHeaderView : public ui::View {
    Q_OBJECT

public:
    explicit CalendarTableHeaderView(const QRectF& frame = {});

    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] OrangeButtonView* statusButtonView();

    void setTitle(const QString& title);
    void setStatus(const QString& status);

    void updateConstraints() override;

private:
    ui::ImageView* _imageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    OrangeButtonView* _statusButtonView = nullptr;
    bool _didSetupConstraints = false;
};
