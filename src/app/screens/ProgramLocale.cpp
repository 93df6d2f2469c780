/*
 * Loads Qt's own Japanese (Japan) translation from Qt's translations directory and installs it; if
 * loading or installing fails, the translator is deleted and nullptr is returned, so Qt's texts
 * stay in English.
 */
#include "app/screens/ProgramLocale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *InstallProgramLocale(QApplication &app)
{
    QApplication::setApplicationDisplayName(QStringLiteral("ロンド"));
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
