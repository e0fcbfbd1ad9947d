#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <optional>

namespace ui {
class Label;
}

// "我的赠品": the user's gift orders from "/order/getCaptchaList", fetched once when the view loads.
// A gift whose collection day lies before the moment the screen opened is dimmed and stamped; a
// row opens the gift's order detail.
class MyGiftViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCellIdentifier = "Cell";
    using Clock = std::function<QDateTime()>;

    // The instant `currentDate` takes when a screen opens; tests replace it, an empty clock
    // restores the system's.
    static void setClock(Clock clock);

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::Label* mentionLabel();
    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] const std::optional<QVariantList>& giftArray() const { return _giftArray; }
    [[nodiscard]] const QDateTime& currentDate() const { return _currentDate; }

    void startFetchingCaptchaListFromServer();
    void handleCaptchaListWithInfoDict(const QVariant& reply);

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    QPointer<ui::Label> _mentionLabel;
    QPointer<ui::TableView> _tableView;
    std::optional<QVariantList> _giftArray;
    APIModel _apiModel;
    QDateTime _currentDate;
    bool _didSetupConstraints = false;
};
