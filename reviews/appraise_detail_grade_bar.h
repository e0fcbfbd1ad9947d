#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/view.h"

// The orange title line above the grade rows; the owner sets the text.
class AppraiseDetailGradeBar : public ui::View {
    Q_OBJECT

public:
    AppraiseDetailGradeBar();

    [[nodiscard]] ui::Label* titleLabel();
    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    bool _didSetupConstraints = false;
};
