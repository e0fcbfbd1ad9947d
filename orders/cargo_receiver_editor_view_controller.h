/*
 * Declares the address editor. A caller sets the editor type and, for a change, the address map
 * before the view loads: viewDidLoad reads both to fill the form, and handleSaveCargoInfo reads
 * them again to pick the endpoint and the id. Views are held in QPointer fields behind lazy
 * accessors, and one APIModel serves both requests.
 */
#pragma once

#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/view_controller.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantMap>

class CargoReceiverDefaultAddressCellView;
class CargoReceiverEditorScrollView;
class CargoReceiverEditorNormalCellView;
class CargoReceiverEditorZoneCellView;
class OrangeButtonView;

// "编辑收货人信息": adds a delivery address (type 1) or changes the one given (type 2). The four text
// rows must be filled; "保存" sends "/user/addAddress" or "/user/modifyAddress" and pops back to the
// list on success. The region rows only show fixed sample places; nothing of them is sent.
class CargoReceiverEditorViewController : public ui::ViewController, public ui::TextFieldDelegate {
    Q_OBJECT

public:
    // Only kChangeAddress is tested for; any other value, this one included, saves as a new
    // address.
    static constexpr qint64 kNewAddress = 1;
    static constexpr qint64 kChangeAddress = 2;

    [[nodiscard]] qint64 cargoReceiverEditorType() const { return _cargoReceiverEditorType; }
    void setCargoReceiverEditorType(qint64 type) { _cargoReceiverEditorType = type; }
    // Read by the keys name, phone, address, post, is_default and id.
    [[nodiscard]] const QVariantMap& cargoReceiverInfo() const { return _cargoReceiverInfo; }
    void setCargoReceiverInfo(const QVariantMap& info) { _cargoReceiverInfo = info; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] CargoReceiverEditorScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] CargoReceiverEditorNormalCellView* nameCellView();
    [[nodiscard]] CargoReceiverEditorNormalCellView* telephoneCellView();
    [[nodiscard]] CargoReceiverEditorZoneCellView* provinceCellView();
    [[nodiscard]] CargoReceiverEditorZoneCellView* cityCellView();
    [[nodiscard]] CargoReceiverEditorZoneCellView* zoneCellView();
    [[nodiscard]] CargoReceiverEditorNormalCellView* addressCellView();
    [[nodiscard]] CargoReceiverEditorNormalCellView* postcodeCellView();
    [[nodiscard]] CargoReceiverDefaultAddressCellView* defaultAddressCellView();
    [[nodiscard]] OrangeButtonView* saveButtonView();

    // True when none of the four texts is empty; otherwise the message of the first empty one.
    static bool validateUserNamePhoneAddressPostWithErrorString(const QString& name, const QString& phone,
                                                                const QString& address, const QString& post,
                                                                QString* errorString);
    // Called from the save button's tap.
    void handleSaveCargoInfo();
    // Receives the server's reply for either endpoint.
    void handleReceivedInfo(const QVariant& reply);

    // Only the four text rows name this controller as their delegate.
    bool textFieldShouldReturn(ui::TextField* textField) override;

private:
    // Static factories used by the row accessors; the factories do not keep the rows they make.
    [[nodiscard]] static CargoReceiverEditorNormalCellView* makeTextRow(const char* title);
    [[nodiscard]] static CargoReceiverEditorZoneCellView* makeZoneRow(const char* zone, const char* sample);

    // New-address mode unless a caller sets otherwise.
    qint64 _cargoReceiverEditorType = kNewAddress;
    QVariantMap _cargoReceiverInfo;
    // A QPointer reads as null once its view is deleted, so the accessor builds a new view on its
    // next call.
    QPointer<CargoReceiverEditorScrollView> _scrollView;
    QPointer<ui::View> _contentView;
    QPointer<CargoReceiverEditorNormalCellView> _nameCellView;
    QPointer<CargoReceiverEditorNormalCellView> _telephoneCellView;
    QPointer<CargoReceiverEditorZoneCellView> _provinceCellView;
    QPointer<CargoReceiverEditorZoneCellView> _cityCellView;
    QPointer<CargoReceiverEditorZoneCellView> _zoneCellView;
    QPointer<CargoReceiverEditorNormalCellView> _addressCellView;
    QPointer<CargoReceiverEditorNormalCellView> _postcodeCellView;
    QPointer<CargoReceiverDefaultAddressCellView> _defaultAddressCellView;
    QPointer<OrangeButtonView> _saveButtonView;
    // Set up again for each request: the endpoint call first, then the parameters, then the fetch.
    APIModel _apiModel;
    // Makes updateViewConstraints build its constraints only on its first pass.
    bool _didSetupConstraints = false;
};
