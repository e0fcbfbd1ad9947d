#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class SearchBar;
}

// A search bar for activities on white: a field reading "输入名称，地点" on the "FoundSearchBarBG"
// image, 30 points in from each side and centred vertically. A touch beside the field ends the
// typing. The discovery feed does not show it.
class FoundSearchBarView : public ui::View {
    Q_OBJECT

public:
    static constexpr int kSearchBarTag = 10;
    static constexpr QSizeF kSize{320, 60};

    FoundSearchBarView();

    [[nodiscard]] ui::SearchBar* searchBar();

    [[nodiscard]] QSizeF intrinsicContentSize() const override { return kSize; }
    void updateConstraints() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ui::SearchBar* _searchBar = nullptr;
    bool _didSetupConstraints = false;
};
