#pragma once

namespace ui {

// Qt's own texts (a text field's menu, Qt's dialogs and their buttons) in simplified Chinese, the
// language of the app, whatever the desktop's language. Loads the translations Qt ships (Debian
// qt6-translations-l10n); without them Qt's texts stay English. Safe to call more than once.
void installQtTranslations();

} // namespace ui
