/*
 * Builds and shows a notice alert with one confirm button and no delegate.
 */
#include "widgets/prompt_alert.h"

#include "platform/ui/controls/alert_view.h"

void showPromptAlert(const QString& message) {
    (new ui::AlertView(QStringLiteral("提示"), message, nullptr, QStringLiteral("确定")))->show();
}
