/*
 * Loads Qt's simplified Chinese qtbase translations once per process. The static pointer records
 * only a success, so a failed load logs, frees its translator and leaves the next call free to try
 * again.
 */
#include "platform/ui/core/qt_translations.h"

#include "platform/foundation/log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

void installQtTranslations() {
    static QTranslator* installed = nullptr;
    if (installed != nullptr) {
        return;
    }
    // Parented to the application object, which then owns the installed translator.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        foundation::log(
            QStringLiteral("Qt's Chinese translations are not installed (qt6-translations-l10n)"));
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

} // namespace ui
