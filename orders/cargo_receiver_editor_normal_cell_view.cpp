/*
 * Builds one form row. The label and the field are created lazily, added in the constructor, and
 * pinned to the row's edges on the first updateConstraints pass.
 */
#include "orders/cargo_receiver_editor_normal_cell_view.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/gray_bg_text_field.h"

namespace {

constexpr double kInset = 8;
const QSizeF kFieldSize{200, 30};

} // namespace

CargoReceiverEditorNormalCellView::CargoReceiverEditorNormalCellView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(textLabel());
    addSubview(textField());
}

ui::Label* CargoReceiverEditorNormalCellView::textLabel() {
    if (!_textLabel) {
        _textLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::gray());
        // High horizontal hugging keeps the label at its text width, so any slack goes to the
        // field, whose hugging is low.
        _textLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    }
    return _textLabel;
}

GrayBGTextField* CargoReceiverEditorNormalCellView::textField() {
    if (!_textField) {
        _textField = new GrayBGTextField();
        _textField->setBorderStyle(ui::TextBorderStyle::None);
        _textField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
        _textField->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultLow, ui::Axis::Horizontal);
        // The field takes its frame from the constraints in updateConstraints, not from its
        // autoresizing mask.
        _textField->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _textField;
}

void CargoReceiverEditorNormalCellView::lockTextField() {
    textField()->setEnabled(false);
    textField()->setBackground(QPixmap());
}

void CargoReceiverEditorNormalCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(textLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            // The label sits 8 points in from the leading edge and the field 8 points in from the
            // trailing edge, both centred vertically; the field is fixed at 200×30.
            make.leading.equalTo(this).offset(kInset);
        });
        ui::makeConstraints(textField(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kInset);
            make.size.equalTo(kFieldSize);
        });
        // Keeps later passes from adding the same constraints again.
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
