#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/core/view.h"

#include <QList>
#include <QString>
#include <functional>

// One tab of the my-reviews category bar: its name as a button, and an orange bar along its bottom
// while it is the highlighted tab. The name is the text of the button's title.
class AppraiseCategoryUnit : public ui::View {
    Q_OBJECT

public:
    AppraiseCategoryUnit();

    [[nodiscard]] ui::Button* nameButton();
    [[nodiscard]] ui::View* barLayer();
    [[nodiscard]] QString name() const;
    void setName(const QString& name);
    [[nodiscard]] bool isHighlighted() const;
    void setTitleColor(const QColor& color);
    void showBar();
    void hideBar();
    void setButtonClicked(std::function<void(const QString& name)> block) {
        _buttonClicked = std::move(block);
    }

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    void handleNameButton();

    ui::Button* _nameButton = nullptr;
    ui::View* _barLayer = nullptr;
    std::function<void(const QString&)> _buttonClicked;
    bool _didSetupConstraints = false;
};

// The bar of the three tabs "全部", "已评价" and "待评价" under the navigation bar. A tap on a tab, or
// selectCategoryWithName, highlights it and reports its name. To the keyboard and the accessibility bus
// it is one list of tabs (AppraiseCategoryBarAccessible), not three buttons.
class AppraiseCategoryBar : public ui::View {
    Q_OBJECT

public:
    static constexpr auto kWholeName = "全部";
    static constexpr auto kAlreadyName = "已评价";
    static constexpr auto kWaitingName = "待评价";

    AppraiseCategoryBar();

    [[nodiscard]] AppraiseCategoryUnit* wholeCategory() const { return _wholeCategory; }
    [[nodiscard]] AppraiseCategoryUnit* alreadyCategory() const { return _alreadyCategory; }
    [[nodiscard]] AppraiseCategoryUnit* waitingCategory() const { return _waitingCategory; }
    // The three tabs in bar order.
    [[nodiscard]] QList<AppraiseCategoryUnit*> categories() const {
        return {_wholeCategory, _alreadyCategory, _waitingCategory};
    }
    void setCategorySelected(std::function<void(const QString& name)> block) {
        _categorySelected = std::move(block);
    }

    // Highlights the tab of that name (another name leaves the highlight as it is), then reports
    // the name, whichever it is.
    void selectCategoryWithName(const QString& name);
    void handleCurrentSelectedCategoryWithUnit(AppraiseCategoryUnit* unit);

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    [[nodiscard]] AppraiseCategoryUnit* makeUnit(const char* name);

    AppraiseCategoryUnit* _wholeCategory;
    AppraiseCategoryUnit* _alreadyCategory;
    AppraiseCategoryUnit* _waitingCategory;
    std::function<void(const QString&)> _categorySelected;
    bool _didSetupConstraints = false;
};
