/*
 * Provides the layout helpers for the sign-in forms, all built on ui::makeConstraints. pinToSides
 * and stackBelow line up each field's edges with the root or with the field above it. placeCodeRow
 * puts the SMS code field and its button on one row under the phone field. anchorActionButton
 * centres the closing button and returns its bottom constraint so the caller can adjust it.
 */
#include "account/form_layout.h"

#include "account/account_style.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/round_corner_button.h"
#include "widgets/verify_code_button.h"

namespace FormLayout {

namespace {
const QSizeF kActionButtonSize{200, 40};
constexpr double kCodeRowSpacing = 25;
constexpr double kCodeButtonSpacing = 16;
} // namespace

RoundCornerButton* makeActionButton(const QString& title) {
    auto* button = new RoundCornerButton;
    button->setTitleFontSize(AccountStyle::kActionTitleFontSize);
    button->setButtonTitle(title);
    button->setButtonCornerRadius(AccountStyle::kFormButtonCornerRadius);
    button->setOrangeBGAndWhiteTitle();
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    return button;
}

void pinToSides(ui::View* field, ui::View* root) {
    ui::makeConstraints(field, [root](ui::ConstraintMaker& make) {
        make.leading.equalTo(root->leading()).offset(kFieldInset);
        // The offset is negative because it moves the trailing edge inwards. With a root 375 wide,
        // the field spans 20 to 355.
        make.trailing.equalTo(root->trailing()).offset(-kFieldInset);
    });
}

void stackBelow(ui::View* field, ui::View* above, double spacing) {
    ui::makeConstraints(field, [above, spacing](ui::ConstraintMaker& make) {
        // A field stacked this way takes its horizontal extent from above. Chaining fields
        // therefore keeps them all on the first field's edges.
        make.leading.equalTo(above->leading());
        make.trailing.equalTo(above->trailing());
        make.top.equalTo(above->bottom()).offset(spacing);
    });
}

void placeCodeRow(ui::View* codeField, VerifyCodeButton* codeButton, ui::View* phoneField) {
    // One step below default-high resistance, so when the row is too narrow the code field gives
    // up width before the button does.
    codeField->setContentCompressionResistancePriorityForAxis(ui::kLayoutPriorityDefaultHigh - 1,
                                                              ui::Axis::Horizontal);
    ui::makeConstraints(codeField, [phoneField](ui::ConstraintMaker& make) {
        make.top.equalTo(phoneField->bottom()).offset(kCodeRowSpacing);
        make.leading.equalTo(phoneField->leading());
    });
    ui::makeConstraints(codeButton, [codeField, phoneField](ui::ConstraintMaker& make) {
        make.top.equalTo(codeField->top());
        make.leading.equalTo(codeField->trailing()).offset(kCodeButtonSpacing);
        // The button's trailing edge, together with the code field's free width, closes the row.
        // The code field therefore fills whatever the button leaves.
        make.trailing.equalTo(phoneField->trailing());
    });
}

ui::ConstraintPtr anchorActionButton(RoundCornerButton* button, ui::View* above, double spacing,
                                     ui::View* root, double restingConstant) {
    ui::ConstraintPtr anchoring;
    // The block sets anchoring through the reference capture. The returned pointer holds the
    // bottom constraint once the block has run.
    ui::makeConstraints(button, [&](ui::ConstraintMaker& make) {
        make.size.equalTo(kActionButtonSize);
        make.centerX.equalTo(root);
        make.top.equalTo(above->bottom()).offset(spacing);
        // The top constraint and this bottom constraint both hold, so restingConstant and spacing
        // have to agree with the root's height.
        anchoring = make.bottom.equalTo(root->bottom()).offset(restingConstant).constraint();
    });
    return anchoring;
}

} // namespace FormLayout
