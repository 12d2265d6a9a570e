/*
 * Prepares the data behind three menu commands. FirebirdNaming rewrites the item table in place,
 * while the other two only read the site model and hand their result back: upload lines for a
 * site's children, or a record for a dropped file that the caller still has to add. When these two
 * return false, lines and rec are left untouched.
 */
#include "sitebuilder/frame/MenuCommands.h"

#include <cstdio>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/site/SiteModel.h"

int FirebirdNaming(TArForm& items, int count) {
    int k = 0;
    for (int i = 1; i <= count && i < static_cast<int>(items.size()); ++i) {
        TArFormData& it = items[static_cast<std::size_t>(i)];
        const std::string& kind = it[FM_TYPE];
        const TItemKind type = KindOf(kind);
        if (IsMemberKind(type)) continue;
        // Pattern items are named even if they count as no data item. The test reads FM_KANREN,
        // which is overwritten below, so it must come first, and a second run sees the names given
        // by the first.
        if (IsNotDataItem(kind, it[FM_ZOKUSEI], it[FM_FILE], it[FM_KANREN]) && type != KIND_PATTERN) continue;
        // Counted after the skips, so the numbering has no gaps: the named items become %FLD_KEY,
        // %FLD_002, %FLD_003 and so on.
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
    // Both indexes are checked before Rec is called with them.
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
        // A child of another type is logged and passed over without failing the call, so the
        // result can be true with no lines.
        if (!word) {
            log(" skipped (AcType:" + std::to_string(r.AcType) + "): " + r.AcName);
            continue;
        }
        lines.push_back(std::string(word) + "/" + r.AcName);
        log(".TsuikaList " + lines.back());
    }
    return true;
}

bool DroppedMember(const TSiteModel& model, int a, const std::string& file, const std::string& user,
                   TArCommon& rec, std::string& message) {
    const std::string name = pfs::BaseName(file);
    const std::size_t dot = name.rfind('.');
    // The extension keeps its dot and is lowercased: "A.JPG" gives ".jpg" and type 2. A name
    // without a dot stays type 0 and is refused below.
    const std::string ext = dot == std::string::npos ? std::string() : JLowerCase(name.substr(dot));
    int type = 0;
    if (ext == ".htm" || ext == ".html") type = 1;
    else if (ext == ".dat") type = 4;
    else if (ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".png") type = 2;
    if (!pfs::IsFile(file)) {
        message = "ファイルが見つかりません: " + file;
        return false;
    }
    if (type == 0 || name.empty()) {
        message = "この種類のファイルは追加できません: " + file;
        return false;
    }
    // Equal length is refused too, because the fixed field needs one byte for the closing zero.
    if (name.size() >= sizeof rec.AcName) {
        message = "ファイル名が長すぎます: " + name;
        return false;
    }
    std::string stored;
    if (!StoreFolderPath(pfs::DirName(file), model.Roots(a), stored, message)) return false;
    if (stored.size() >= sizeof rec.AcPath) {
        message = "フォルダ名が長すぎます: " + stored;
        return false;
    }
    // The file name stands as the title unless an HTML page can be read and has a title that is
    // not empty.
    std::string title = name, page;
    if (type == 1 && pfs::ReadFile(file, page)) {
        std::string t;
        if (GetTitle(page, t) && !t.empty()) title = t;
    }
    TArCommon r = model.GenerateNewRecord(type, name);
    r.AcExtent = type;
    // The current count is the index the record will have if it is appended at the end.
    r.AcRenban = model.Count(a);
    StrToFixedBuf(user, r.AcUser);
    StrToFixedBuf(stored, r.AcPath);
    StrToFixedBuf(title, r.AcTitle);
    StrToFixedBuf("HTML", r.AcComment);
    rec = r;
    return true;
}
