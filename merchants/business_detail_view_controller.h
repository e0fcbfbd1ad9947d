/*
 * Declares the merchant page controller: a scroll view whose content holds the merchant's picture,
 * the name-and-address block, section bars, the description and the job offers, plus a table of
 * the merchant's gifts for which the controller is both data source and delegate. The merchant's
 * id comes from the dictionary or from the handed-over id. handleGetBusinessDetailWithInfoDict
 * takes the service reply, and productList stays empty until that reply has come. The table's
 * height goes through a held constraint, and calculateTableViewHeight supplies the value.
 */
#pragma once

#include "platform/foundation/date_format.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace ui {
class ImageView;
class ScrollView;
} // namespace ui

class BusinessDetailBarView;
class BusinessRecruitView;
class BusinessDetailProfileView;
class BusinessDetailTitleAddressView;

// The merchant page ("商家详情"): picture, name, address and phone, description, job offers, gifts
// and the QR card behind the bar's QR item. Openers hand over the merchant dictionary of a product
// (setBusinessInfoDict) or only the merchant's id (setBuidString); the dictionary's "buid" wins.
class BusinessDetailViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    Q_OBJECT

public:
    // Height of a gift row. The gift cell pins its square picture 8 points from the top and
    // bottom, so at this height the picture is 100 − 16 = 84 points a side.
    static constexpr double kGiftRowHeight = 100;

    [[nodiscard]] const QString& buidString() const { return _buidString; }
    void setBuidString(const QString& buid) { _buidString = buid; }
    [[nodiscard]] const QVariantMap& businessInfoDict() const { return _businessInfoDict; }
    void setBusinessInfoDict(const QVariantMap& business) { _businessInfoDict = business; }
    // The gifts of the reply; nothing until it has arrived.
    [[nodiscard]] const std::optional<QVariantList>& productList() const { return _productList; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    void handleGetBusinessDetailWithInfoDict(const QVariant& reply);
    void fillWithInfo();
    void handleBusinessQRCode();
    void handlePhoneButton();
    [[nodiscard]] double calculateTableViewHeight() const;

    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] ui::ImageView* businessImageView();
    [[nodiscard]] BusinessDetailTitleAddressView* titleAddressView();
    [[nodiscard]] BusinessDetailBarView* profileBarView();
    [[nodiscard]] BusinessDetailProfileView* profileView();
    [[nodiscard]] BusinessRecruitView* recruitView();
    [[nodiscard]] BusinessDetailBarView* giftBarView();
    [[nodiscard]] ui::TableView* tableView();

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    // The merchant's id: the dictionary's "buid", else the id handed over.
    [[nodiscard]] QString merchantId() const;

    QString _buidString;
    QVariantMap _businessInfoDict;
    std::optional<QVariantList> _productList;
    QDateTime _currentDate;
    // Pattern for a gift's on-sale day: a date of 5 March formats as "03月05号上线".
    foundation::DateFormatter _dateFormatter{QStringLiteral("MM月dd号上线")};
    APIModel _apiModel;
    // Kept rather than recreated, so the table's height constraint can be changed in place later.
    ui::ConstraintPtr _tableViewHeightConstraint;
    // QPointer members read as null once their object is deleted, never as a dangling pointer.
    QPointer<ui::ScrollView> _scrollView;
    QPointer<ui::View> _contentView;
    QPointer<ui::ImageView> _businessImageView;
    QPointer<BusinessDetailTitleAddressView> _titleAddressView;
    QPointer<BusinessDetailBarView> _profileBarView;
    QPointer<BusinessDetailProfileView> _profileView;
    QPointer<BusinessRecruitView> _recruitView;
    QPointer<BusinessDetailBarView> _giftBarView;
    QPointer<ui::TableView> _tableView;
    bool _didSetupConstraints = false;
};
