#include "sitebuilder/frame/MenuCommands.h"

#include <cstdio>

#include "shared/core/ItemKinds.h"
#include "sitebuilder/site/SiteModel.h"

int FirebirdNaming(TArForm& items, int count) {
    int k = 0;
    for (int i = 1; i <= count && i < static_cast<int>(items.size()); ++i) {
        TArFormData& it = items[static_cast<std::size_t>(i)];
        const std::string& kind = it[FM_TYPE];
        if (kind == "Option" || kind == "Radio") continue;
        if (IsNotDataItem(kind, it[FM_ZOKUSEI], it[FM_FILE], it[FM_KANREN]) && kind != "Pattern") continue;
        ++k;
        if (k == 1) {
            it[FM_KANREN] = "%FLD_KEY";
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "%%FLD_%3.3d", k);
            it[FM_KANREN] = name;
        }
    }
    return k;
}

bool SiteUploadLines(const TSiteModel& model, int a, int member, std::vector<std::string>& lines,
                     const std::function<void(const std::string&)>& log) {
    log(".AllSiteEntryUpload");
    log("curSX:" + std::to_string(a) + "  curIx:" + std::to_string(member));
    if (a < 0 || a >= 10 || member < 0 || member >= model.Count(a)) return false;
    const int type = model.Rec(a, member).AcType;
    if (type != 8 && type != 0) {
        log("  AcType:" + std::to_string(type) + "    Not Site(AP)");
        return false;
    }
    lines.clear();
    for (int child : model.Children(a, member)) {
        const TArCommon& r = model.Rec(a, child);
        const char* word = r.AcType == 3 ? "Entry" : r.AcType == 4 ? "Data" : r.AcType == 1 ? "HTML"
                         : r.AcType == 2 ? "Images" : nullptr;
        if (!word) {
            log(" skipped (AcType:" + std::to_string(r.AcType) + "): " + r.AcName);
            continue;
        }
        lines.push_back(std::string(word) + "/" + r.AcName);
        log(".TsuikaList " + lines.back());
    }
    return true;
}
