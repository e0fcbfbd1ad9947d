#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantList>

// "购物车": the goods in the user's cart, one section per shop. The cart is fetched once, when the
// screen loads, and only for a signed-in store. Selecting, stepping quantities and the checkout
// button change nothing beyond their own display.
class ShoppingCarViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCellIdentifier = "Cell";

    ShoppingCarViewController();

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView() const { return _tableView; }
    [[nodiscard]] const QVariantList& shoppingCartArray() const { return _shoppingCartArray; }

    void handleReceivedInfo(const QVariant& reply);
    // The checkout button's action; checking out is not offered yet.
    void handleBalanceAccounts();

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    ui::View* tableViewViewForHeaderInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    [[nodiscard]] QVariantMap shopAt(int section) const;
    [[nodiscard]] QVariantList itemsOfShopAt(int section) const;

    QPointer<ui::TableView> _tableView;
    APIModel _apiModel;
    QVariantList _shoppingCartArray;
    bool _didSetupConstraints = false;
};
