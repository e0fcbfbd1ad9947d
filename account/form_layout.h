#pragma once

#include "platform/ui/core/layout_constraint.h"

#include <QString>

namespace ui {
class View;
}
class RoundCornerButton;
class VerifyCodeButton;

// Layout pieces the sign-in forms share.
namespace FormLayout {

inline constexpr double kFieldInset = 20;

// The 200 x 40 orange action button that closes a form (register, confirm).
[[nodiscard]] RoundCornerButton* makeActionButton(const QString& title);
// Leading and trailing edges kFieldInset inside the root view's.
void pinToSides(ui::View* field, ui::View* root);
// The same leading and trailing edges as `above`, `spacing` below it.
void stackBelow(ui::View* field, ui::View* above, double spacing);
// The SMS-code row under the phone field: the code field 25 below it on its leading edge, the
// code button on the code field's top, 16 after it, on the phone field's trailing edge; the code
// field takes the width the button leaves.
void placeCodeRow(ui::View* codeField, VerifyCodeButton* codeButton, ui::View* phoneField);
// The action button centred, `spacing` below `above`, its bottom held to the root's bottom by the
// answered anchoring constraint.
[[nodiscard]] ui::ConstraintPtr anchorActionButton(RoundCornerButton* button, ui::View* above, double spacing,
                                                   ui::View* root, double restingConstant);

} // namespace FormLayout
