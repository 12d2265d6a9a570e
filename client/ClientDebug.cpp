/*
 * Two dumps of the record client's state: what the definition says about each item, and what the
 * panel's one-line inputs hold now. Both walk the definition, so an input missing from the panel
 * still gets its line.
 */
#include "client/ClientDebug.h"

#include <QLineEdit>
#include <cstdio>
#include <string>

#include "client/CltPanel.h"
#include "client/CltReader.h"
#include "shared/core/FmCheck.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"

void DumpArInput(const TCltDef& def) {
    char line[512];
    std::snprintf(line, sizeof line, " glInput:%d  InputMax:%d", def.Count(TCtl::Edit), def.ItemMax());
    WriteLog(line);
    for (int n = 1; n <= def.ItemMax(); ++n) {
        const TArKoumoku& k = def.items[static_cast<std::size_t>(n)];
        // A long option or field is cut at 511 bytes, the room line has before its closing null.
        std::snprintf(line, sizeof line, "i:%d tp:%2d ItmNo:%2d Zoku:%2u ListIx:%2d Op:%-8s DB:%s", n, k.kind,
                      k.control, k.attribute, k.listPos, k.option.c_str(), k.field.c_str());
        WriteLog(line);
    }
    EnsureFormMemo()->show();
}

void DumpAcText(const TCltDef& def, const TCltPanel& panel) {
    int i = 0;
    for (const TCltControl& c : def.controls) {
        if (c.kind != TCtl::Edit) continue;
        QLineEdit* e = panel.LineEdit(c.item);
        // A control without a line edit is logged as empty text and still takes an index, which
        // keeps the numbering in step with the definition.
        std::string text = e ? FromQt(e->text()) : std::string();
        // The password item's value never reaches the log.
        if (c.item > 0 && def.items[static_cast<std::size_t>(c.item)].option == kPasswordOption && !text.empty())
            text = "********";
        WriteLog(" AcText[" + std::to_string(i++) + "]:" + text);
    }
}
