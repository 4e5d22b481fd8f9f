#pragma once

class QCoreApplication;

// The program speaks Simplified Chinese, also where Qt and the page engine
// supply the words: standard buttons, file dialogs, print preview and the
// page's context menu.
namespace ui_language {

// Before the application object exists: the locale of the program and the
// language the page engine starts in (it picks its texts once, at start).
void PrepareBeforeApplication();

// Loads Qt's own translations for the widgets and for the page engine's
// dialogs. Returns false when one of them is not installed; the words it
// covers then stay English.
bool InstallTranslations(QCoreApplication* app);

}  // namespace ui_language
