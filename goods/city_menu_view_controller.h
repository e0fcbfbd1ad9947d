#pragma once

#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// Told which area was chosen: a city entry, with a sub-area entry when one was tapped on the right.
class CityMenuViewControllerDelegate : public ui::Delegate {
public:
    virtual void selectedCityInfoSubCityInfo(const QVariantMap& /*city*/,
                                             const std::optional<QVariantMap>& /*subCity*/) {}
};

// The area drop-down of the goods list: the current city as "全省" and the areas under it on the
// left, the tapped area as "全市" and the areas under that on the right. Made anew for every opening;
// the stored city is never changed.
class CityMenuViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    Q_OBJECT

public:
    void setCityMenuViewControllerDelegate(CityMenuViewControllerDelegate* delegate) {
        _cityMenuViewControllerDelegate = delegate;
    }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    void handleFirstCityListWithInfoDict(const QVariantMap& reply);
    void handleSubCityListWithInfoDict(const QVariantMap& reply);

    [[nodiscard]] ui::View* backgroundView();
    [[nodiscard]] ui::TableView* leftTableView();
    [[nodiscard]] ui::TableView* rightTableView();
    [[nodiscard]] const QVariantList& firstCityArray() const { return _firstCityArray; }
    [[nodiscard]] const QVariantList& subCityArray() const { return _subCityArray; }

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    [[nodiscard]] std::shared_ptr<CityMenuViewController> self();
    void report(const std::optional<QVariantMap>& subCity);
    // The entry with its name replaced, followed by the reply's areas.
    [[nodiscard]] static QVariantList renamedFollowedByAreas(QVariantMap entry, const char* name,
                                                             const QVariantMap& reply);

    ui::WeakDelegate<CityMenuViewControllerDelegate> _cityMenuViewControllerDelegate;
    QPointer<ui::View> _backgroundView;
    QPointer<ui::TableView> _leftTableView;
    QPointer<ui::TableView> _rightTableView;
    APIModel _apiModel;
    QVariantMap _currentCityInfo;
    QVariantMap _selectedCityInfo;
    QVariantList _firstCityArray;
    QVariantList _subCityArray;
    bool _didSetupConstraints = false;
};
