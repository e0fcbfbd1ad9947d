#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

// One activity of the discovery tab ("详情"): a head row with its picture, author, counters and
// text, then one row per item, goods items opening their goods detail. The share item shares the
// activity. Openers set the activity's id before the push; it is loaded once, when the view loads.
class FoundDetailViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT

public:
    [[nodiscard]] const QString& currentActivityId() const { return _currentActivityId; }
    void setCurrentActivityId(const QString& activityId) { _currentActivityId = activityId; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] ui::Button* shareButton() const { return _shareButton; }
    [[nodiscard]] const QVariantMap& activityDict() const { return _activityDict; }
    [[nodiscard]] const QVariantList& activityItemArray() const { return _activityItemArray; }

    void handleGetActivityInfoWithInfoDict(const QVariant& reply);
    void handleShareBarButton();

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView* tableView,
                                                const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    [[nodiscard]] QVariantMap itemAtRow(int row) const;

    QString _currentActivityId;
    APIModel _apiModel;
    QVariantMap _activityDict;
    QVariantList _activityItemArray;
    QPointer<ui::TableView> _tableView;
    QPointer<ui::Button> _shareButton;
    bool _didSetupConstraints = false;
};
