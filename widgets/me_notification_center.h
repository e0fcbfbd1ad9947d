/*
 * Declares the message centre screen, which acts as its own table data source and delegate. The
 * public fetch and reply handlers are the steps that viewDidLoad drives, and notificationArray
 * gives read-only access to the collected notices. The private state is the lazily built table,
 * one request model shared by both fetches, the notice list and a one-time constraint guard.
 */
#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

// Only pointers to the cell type are used here.
class MeNotificationTableViewCell;

// The message centre "消息中心": the notices the service holds for the signed-in user and for
// this device, each with its date, in the order the two replies bring them. Failures only go to
// the log.
class MeNotificationCenter : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
    Q_OBJECT

public:
    // The one cell kind is registered, dequeued and used as the sizing template under this
    // identifier.
    static constexpr auto kCellIdentifier = "Cell";

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] const QVariantList& notificationArray() const { return _notificationArray; }

    void handleClearBarButton();
    void startFetchingUserNoticeListFromServer();
    void startFetchingDeviceNoticeListFromServer();
    void handleUserNoticeListWithInfoDict(const QVariantMap& reply);
    void handleDeviceNoticeListWithInfoDict(const QVariantMap& reply);

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void generateClearBarButton();
    void handleNoticeList(const QVariantMap& reply, const char* logFormat);
    void fillCell(MeNotificationTableViewCell* cell, const ui::IndexPath& indexPath) const;

    QPointer<ui::TableView> _tableView;
    APIModel _apiModel;
    // Notice maps from both replies, in arrival order; only the clear button empties it.
    QVariantList _notificationArray;
    bool _didSetupConstraints = false;
};
