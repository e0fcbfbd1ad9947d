#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/load_more_control.h"
#include "platform/ui/lists/refresh_control.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantList>
#include <optional>

// The discovery tab's root ("发现"): the service's activities as picture cards, page by page.
// Pulling down reloads the first page, pulling at the bottom loads the next one while there are
// more; a card opens the activity's detail. One page request runs at a time (a pull-down meanwhile
// follows it), and the page number moves only when a page has arrived, so a page that failed is
// asked for again.
class FoundViewController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kTableViewTag = 11;

    FoundViewController();

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] ui::RefreshControl* refreshControl() const { return _refreshControl; }
    [[nodiscard]] ui::LoadMoreControl* loadMoreControl() const { return _loadMoreControl; }
    // The activities shown; nothing before the first page has arrived.
    [[nodiscard]] const std::optional<QVariantList>& activityListArray() const { return _activityListArray; }
    // The page last shown, from 0.
    [[nodiscard]] int currentPageId() const { return _currentPageId; }
    [[nodiscard]] bool hasMore() const { return _hasMore; }

    void handleRefreshControl();
    void insertRowAtBottom();
    void handleGetActivityListWithInfoDict(const QVariant& reply, int pageId);

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    // Asks for the page unless a page request is running.
    void startFetchingActivityListFromServer(int pageId);
    void appendActivities(const QVariantList& activities);

    APIModel _apiModel;
    std::optional<QVariantList> _activityListArray;
    QPointer<ui::RefreshControl> _refreshControl;
    QPointer<ui::LoadMoreControl> _loadMoreControl;
    int _currentPageId = 0;
    bool _hasMore = false;
    bool _loading = false;
    // A pull-down came while a page was loading: the first page is asked for when it ends.
    bool _refreshPending = false;
    bool _didSetupConstraints = false;
};
