#pragma once
// Qt's own texts (the buttons of message boxes, the file and folder dialogs)
// in Japanese, as on a Japanese desktop: every desktop program calls this
// right after making its application object.
class QCoreApplication;
class QTranslator;

// Installs Qt's Japanese translation (qtbase_ja, from Qt's translations
// folder) on the application and returns it (owned by the application);
// nullptr when it cannot be loaded, and Qt's texts then stay English.
QTranslator* LoadQtJapanese(QCoreApplication& app);
