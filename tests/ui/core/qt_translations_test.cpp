#include "platform/ui/core/qt_translations.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

QStringList menuTexts() {
    QLineEdit field(QStringLiteral("13800138000"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts.append(action->text().section(QLatin1Char('\t'), 0, 0)); // without the shortcut
    }
    return texts;
}

} // namespace

// Qt's own texts, such as a text field's menu, speak the app's language once installed.
TEST(QtTranslations, QtsOwnTextsAreChinese) {
    EXPECT_TRUE(menuTexts().contains(QStringLiteral("&Copy")));
    ui::installQtTranslations();
    ui::installQtTranslations();
    const QStringList texts = menuTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("复制(&C)"))) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("粘贴(&P)"))) << texts.join(", ").toStdString();
}
