#pragma once

#include <QString>

// The app's plain notice: an alert titled "提示" with the message and the single button "确定",
// without a delegate.
void showPromptAlert(const QString& message);
