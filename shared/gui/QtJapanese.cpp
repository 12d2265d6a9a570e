/*
 * Creates the translator as the application's child, then loads and installs it, deleting it if
 * either step fails.
 */
#include "shared/gui/QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* LoadQtJapanese(QCoreApplication& app) {
    auto* qt = new QTranslator(&app);
    if (!qt->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(qt)) {
        delete qt;
        return nullptr;
    }
    return qt;
}
