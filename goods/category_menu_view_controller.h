#pragma once

#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QVariantList>
#include <QVariantMap>
#include <optional>

// Told which category was chosen: a first-level entry, with a second-level one unless "全部".
class CategoryMenuViewControllerDelegate : public ui::Delegate {
public:
    virtual void selectedFirstCategoryInfoSecondCategoryInfo(const QVariantMap& /*first*/,
                                                             const std::optional<QVariantMap>& /*second*/) {}
};

// The menu's root, as large as the screen: where no subview covers it (the 30 points above the
// dimmed backdrop), touches go on to the views beneath, the goods list's filter bar.
class CategoryMenuView : public ui::View {
    Q_OBJECT

public:
    using ui::View::View;
    [[nodiscard]] ui::View* hitTest(const QPointF& point) override;
};

// The category drop-down of the goods list: "全部" and the service's first-level categories on the
// left, the second-level categories of the tapped one on the right. Made anew for every opening.
class CategoryMenuViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kBackgroundTag = 10;
    static constexpr int kLeftTableTag = 11;
    static constexpr int kRightTableTag = 12;

    CategoryMenuViewController();

    void setCategoryMenuDelegate(CategoryMenuViewControllerDelegate* delegate) {
        _categoryMenuDelegate = delegate;
    }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    void handleGetBigCatWithInfoDict(const QVariantMap& reply);
    void handleGetSmallCatWithInfoDict(const QVariantMap& reply);

    [[nodiscard]] ui::TableView* leftTableView();
    [[nodiscard]] ui::TableView* rightTableView();
    [[nodiscard]] const QVariantList& categoryArray() const { return _categoryArray; }
    [[nodiscard]] const QVariantList& subCategoryArray() const { return _subCategoryArray; }

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    [[nodiscard]] std::shared_ptr<CategoryMenuViewController> self();
    void report();

    ui::WeakDelegate<CategoryMenuViewControllerDelegate> _categoryMenuDelegate;
    APIModel _apiModel;
    QVariantList _categoryArray;
    QVariantList _subCategoryArray;
    QVariantMap _firstSelectedCategoryDict;
    std::optional<QVariantMap> _secondSelectedCategoryDict;
    bool _didSetupConstraints = false;
};
