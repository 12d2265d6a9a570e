/*
 * Brings the shared log form to the front, taking keyboard focus only on request, and passes lines
 * to it.
 */
#include "sitebuilder/designer/LogWindow.h"

#include <QPlainTextEdit>

#include "shared/gui/FeMemo.h"

void ShowLog(bool focus) {
    TFormMemo* m = EnsureFormMemo();
    m->show();
    m->raise();
    if (!focus) return;
    m->activateWindow();
    m->MemoLog()->setFocus();
}

void LogLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) WriteLog(l);
}
