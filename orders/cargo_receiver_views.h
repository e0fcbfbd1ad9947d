#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/strong_view.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class ImageView;
} // namespace ui
class OrangeCheckBox;

// A saved address of "收货人信息": receiver, phone, address and postcode under captions whose
// colons line up, and "【默认】" at the right while the address is the default one.
class CargoReceiverTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    explicit CargoReceiverTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                        const QString& reuseIdentifier = {});

    [[nodiscard]] ui::Label* cargoReceiverNameFixLabel() const { return _cargoReceiverNameFixLabel; }
    [[nodiscard]] ui::Label* cargoReceiverNameLabel() const { return _cargoReceiverNameLabel; }
    [[nodiscard]] ui::Label* phoneFixLabel() const { return _phoneFixLabel; }
    [[nodiscard]] ui::Label* phoneLabel() const { return _phoneLabel; }
    [[nodiscard]] ui::Label* addressFixLabel() const { return _addressFixLabel; }
    [[nodiscard]] ui::Label* addressLabel() const { return _addressLabel; }
    [[nodiscard]] ui::Label* postcodeFixLabel() const { return _postcodeFixLabel; }
    [[nodiscard]] ui::Label* postcodeLabel() const { return _postcodeLabel; }
    [[nodiscard]] ui::Label* defaultLabel() const { return _defaultLabel.get(); }

    [[nodiscard]] bool isDefault() const { return _isDefault; }
    // The marker follows at the next constraint update.
    void setIsDefault(bool isDefault) { _isDefault = isDefault; }

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    ui::Label* _cargoReceiverNameFixLabel;
    ui::Label* _cargoReceiverNameLabel;
    ui::Label* _phoneFixLabel;
    ui::Label* _phoneLabel;
    ui::Label* _addressFixLabel;
    ui::Label* _addressLabel;
    ui::Label* _postcodeFixLabel;
    ui::Label* _postcodeLabel;
    // Out of the row while the address is not the default: the cell keeps it.
    ui::StrongView<ui::Label> _defaultLabel;
    ui::Constraints _defaultLabelConstraints;
    bool _isDefault = false;
    bool _didSetupConstraints = false;
};

// A fixed region row of the address editor: its level, a sample place and a down arrow.
class CargoReceiverEditorZoneCellView : public ui::View {
    Q_OBJECT

public:
    explicit CargoReceiverEditorZoneCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* zoneLabel() const { return _zoneLabel; }
    [[nodiscard]] ui::Label* contentLabel() const { return _contentLabel; }
    [[nodiscard]] ui::ImageView* arrowImageView() const { return _arrowImageView; }

    void updateConstraints() override;

private:
    ui::Label* _zoneLabel;
    ui::Label* _contentLabel;
    ui::ImageView* _arrowImageView;
    bool _didSetupConstraints = false;
};

// The editor's "设置为默认地址" row: the orange box and its text. Only the box flips.
class CargoReceiverDefaultAddressCellView : public ui::View {
    Q_OBJECT

public:
    explicit CargoReceiverDefaultAddressCellView(const QRectF& frame = {});

    [[nodiscard]] OrangeCheckBox* orangeCheckBox() const { return _orangeCheckBox; }
    [[nodiscard]] ui::Label* textLabel() const { return _textLabel; }

    void updateConstraints() override;

private:
    OrangeCheckBox* _orangeCheckBox;
    ui::Label* _textLabel;
    bool _didSetupConstraints = false;
};
