#pragma once

class QApplication;
class QTranslator;

// What the program's standard windows say and how they are titled: Qt's own texts (the
// buttons of a standard message box, the context menu of a text field) in Japanese from Qt's
// translation "qtbase_ja" (Debian package qt6-translations-l10n), and the program's name
// "ロンド" as the title of a message box that has none of its own. Call once at start-up,
// after the QApplication exists. Returns the installed translator (owned by the application),
// or nullptr when the translation is not installed on this machine: Qt's texts then stay
// English and nothing else changes.
QTranslator *InstallProgramLocale(QApplication &app);
