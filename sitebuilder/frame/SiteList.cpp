/*
 * Turns tab-separated site list files into one vector of rows and back, and carries single rows to
 * and from the definition dialog through the copy `Held`. A load appends the rows, a lookup or
 * selection copies one into `Held`, HanneiData fills the dialog from it and ShutokuData takes the
 * dialog back. An edit stays in `Held` until SetRowFromHeld or ShinkiSiteTouroku puts it into the
 * rows, and reaches the disk only with a save. Each row's category decides which file it is
 * written to. CheckAlias changes nothing and ShutokuData does not call it, so the caller runs it
 * first.
 */
#include "sitebuilder/frame/SiteList.h"

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/TextUtil.h"

// The declarations in the header give these constants external linkage; a const at namespace scope
// would otherwise be local to this file.
const char* const kSiteSystem = "ｼｽﾃﾑ";
const char* const kSiteUser = "ﾕｰｻﾞｰ";

namespace {

const char* const kKinds[] = {"公開用", "管理用", "ワーク"};
const char* const kTypes[] = {"ﾌｫﾙﾀﾞｰ", "HTML", "URL"};

// These characters separate fields and lines in a list file, so a value holding one would shift
// the columns or split the row when read back.
bool HasLineBreakOrTab(const std::string& s) { return s.find_first_of("\t\r\n") != std::string::npos; }

}  // namespace

// An index outside 0..2 falls back to the first word, so a stored kind is always one of the three.
const char* SiteKindWord(int index) { return kKinds[index >= 0 && index < 3 ? index : 0]; }
const char* SiteTypeWord(int index) { return kTypes[index >= 0 && index < 3 ? index : 0]; }

int SiteTypeIndex(const std::string& word) {
    for (int i = 0; i < 3; ++i)
        if (word == kTypes[i]) return i;
    return -1;
}

bool IsSiteIdentifier(const std::string& id) {
    if (id.empty() || id.size() > 20) return false;
    // Bytes are tested as unsigned, so a full-width letter fails at its lead byte; "/" and "."
    // fail too, which keeps "../x" from becoming a path.
    for (unsigned char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// ---- The dialog's values ------------------------------------------------------------------

void TAliasModel::Clear() {
    name.clear();
    id.clear();
    basePath.clear();
    // Depends on `type`, which is not cleared, so the type must be set before the call.
    startPage = type == 0 ? "" : "http://";
    server.clear();
    user.clear();
    password.clear();
    folder.clear();
}

void TAliasModel::ApplyType(const std::string& userDir) {
    startPageShown = type != 0;
    if (type == 0) {
        startPage.clear();
        // Only the last component is searched for ".": "/srv/site/index.html" becomes "/srv/site",
        // while "/srv/a.b/site" stays whole.
        if (pfs::BaseName(basePath).find('.') != std::string::npos) basePath = pfs::DirName(basePath);
    } else if (type == 2) {
        SetSitePath(userDir);
    }
}

void TAliasModel::SetSitePath(const std::string& userDir) {
    if (basePath.empty() && IsSiteIdentifier(id)) basePath = userDir + "/Site/" + id;
}

// ---- Reading and writing the lists -----------------------------------------------------------

bool TSiteList::AddListFromFile(const std::string& file, const std::string& category, std::string& message) {
    Log(".AddListFromFile :" + file + " " + category);
    std::string data, err;
    if (!pfs::ReadFile(file, data, &err)) {
        message = "Cannot Read " + file;
        Log(message + " " + err);
        return false;
    }
    for (const std::string& line : SplitLines(data)) {
        if (line.empty() || line[0] == ';' || line[0] == '\t') continue;
        std::string rest = line;
        // Declared inside the loop, so a short line cannot inherit values from the line before it.
        // The eleventh column is not read; the category comes from the argument.
        std::string fields[10];
        for (std::string& f : fields) {
            if (rest.empty()) break;
            GetToken("\t", rest, f);
        }
        // Checked against the rows added so far, so the first of two equal names wins, within one
        // file as well as across files.
        if (FindSite(fields[0]) >= 0) continue;
        TSiteDef d{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                   fields[6], fields[7], std::string(), fields[9], category, std::string()};
        if (sec::IsProtected(fields[8])) {
            if (!sec::UnprotectText(fields[8], d.password, err)) {
                // The unreadable value is kept apart from `password`, so a save can write it back
                // instead of an empty column.
                d.sealedPassword = fields[8];
                Log(" パスワードを復元できません: " + d.name + " (" + err + ")");
            }
        } else {
            d.password = fields[8];
        }
        rows_.push_back(std::move(d));
    }
    Log(" セット完了:" + std::to_string(rows_.size()) + " 件");
    return true;
}

bool TSiteList::SaveSiteFile(const std::string& file, const std::string& category, std::string& message) {
    Log(".SaveSiteFile :" + file + " " + category);
    std::string data, err;
    for (const TSiteDef& d : rows_) {
        if (!(d.category == category || (category == kSiteUser && d.category.empty()))) continue;
        // A non-empty password is sealed afresh and replaces the kept value; with an empty one the
        // kept value, possibly empty too, is written. A sealing failure returns before the file is
        // touched.
        std::string pass = d.sealedPassword;
        if (!d.password.empty() && !sec::ProtectText(d.password, pass, err)) {
            message = "Cannot Save:" + file + " (" + err + ")";
            Log(message);
            return false;
        }
        // The order must match the field indexes in AddListFromFile: password at 8, folder at 9.
        // The cast gives all pointers one type, which the braced list needs.
        for (const std::string* f : {&d.name, &d.id, &d.kind, &d.type, &d.basePath, &d.startPage, &d.server,
                                     &d.user, static_cast<const std::string*>(&pass), &d.folder}) {
            data += *f;
            data += '\t';
        }
        data += d.category + "\r\n";
    }
    if (!pfs::MakeDirs(pfs::DirName(file), &err) || !pfs::WriteFileAtomic(file, data, &err)) {
        message = "Cannot Save:" + file + " (" + err + ")";
        Log(message);
        return false;
    }
    return true;
}

bool TSiteList::LoadSiteInfo(int mode, const std::string& user) {
    Log(".LoadSiteInfo :" + user);
    std::string message;
    if (mode == 1) return AddListFromFile(SystemFile(), kSiteSystem, message);
    rows_.clear();
    User = user;
    // The system list goes first, so its row wins over a user row of the same name.
    const bool system = AddListFromFile(SystemFile(), kSiteSystem, message);
    std::string err;
    // The name becomes part of a path, so it must be a bare name. `User` is already set by now,
    // even to a refused name, which is why SavePath tests it again.
    if (!pfs::IsBareName(user, &err)) {
        Log(" LoadUserSite : " + user + " (" + err + ")");
        return system;
    }
    Log(" LoadUserSite :" + UserFile());
    AddListFromFile(UserFile(), kSiteUser, message);
    return system;
}

bool TSiteList::SavePath(std::string& message) {
    Log(".SavePath");
    std::string err;
    if (!pfs::IsBareName(User, &err)) {
        message = "Cannot Save: " + User + " (" + err + ")";
        Log(message);
        return false;
    }
    return SaveSiteFile(UserFile(), kSiteUser, message);
}

bool TSiteList::SaveSystemSite(std::string& message) {
    Log(".SaveSystemSite");
    return SaveSiteFile(SystemFile(), kSiteSystem, message);
}

// ---- Lookup, selection and the dialog ---------------------------------------------------------

int TSiteList::FindSite(const std::string& name) const {
    const std::string key = enc::Canonical(name);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (enc::Canonical(rows_[i].name) == key) return static_cast<int>(i);
    return -1;
}

bool TSiteList::GetSiteName(const std::string& name, int& type, std::string& basePath, std::string& startPage,
                            std::string& id) {
    Log(".GetSiteName:" + name + ";");
    const int row = FindSite(name);
    if (row < 0) return false;
    Log(" Found!");
    Held = rows_[row];
    id = Held.id;
    startPage = Held.startPage;
    basePath = Held.basePath;
    const int t = SiteTypeIndex(Held.type);
    // With an unknown type word both `type` and `HeldType` keep their former values.
    if (t >= 0) type = HeldType = t;
    return true;
}

void TSiteList::Select(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    LastIndex = row;
    Held = rows_[row];
    const int t = SiteTypeIndex(Held.type);
    if (t >= 0) HeldType = t;
}

void TSiteList::HanneiData(TAliasModel& alias) const {
    Log(".HanneiData");
    if (Held.name.empty()) return;
    alias.name = Held.name;
    alias.id = Held.id;
    alias.basePath = Held.basePath;
    alias.startPage = Held.startPage;
    alias.server = Held.server;
    alias.user = Held.user;
    alias.password = Held.password;
    alias.folder = Held.folder;
    const int t = SiteTypeIndex(Held.type);
    if (t >= 0) alias.type = t;
    // Any word other than the first two, an empty one included, selects 2.
    alias.kind = Held.kind == kKinds[0] ? 0 : Held.kind == kKinds[1] ? 1 : 2;
    // Runs last because the rules read the type, identifier and base path filled in above.
    alias.ApplyType(UserDir());
}

bool TSiteList::ShutokuData(const TAliasModel& alias, std::string& message) {
    Log(".ShutokuData");
    // Tested before `Held` is changed, so a refusal leaves it as it was. The identifier matters
    // here only when the path has to be built from it.
    if (alias.basePath.empty() && !IsSiteIdentifier(alias.id)) {
        message = "識別名が正しくありません: " + alias.id;
        return false;
    }
    HeldType = alias.type;
    Held.name = alias.name;
    Held.id = alias.id;
    Held.basePath = alias.basePath.empty() ? UserDir() + "/Site/" + alias.id : alias.basePath;
    Held.startPage = alias.startPage;
    Held.server = alias.server;
    Held.user = alias.user;
    // Must come before the assignment below, which would make both sides equal. An unopened
    // password shows as empty in the dialog; left empty it compares equal and the sealed value
    // survives, while a typed one discards it.
    if (alias.password != Held.password) Held.sealedPassword.clear();
    Held.password = alias.password;
    Held.folder = alias.folder;
    Held.type = SiteTypeWord(alias.type);
    Held.kind = SiteKindWord(alias.kind);
    return true;
}

bool TSiteList::CheckAlias(const TAliasModel& alias, int editRow, std::string& message) const {
    const std::pair<const std::string*, const char*> fields[] = {
        {&alias.name, "サイト名称"}, {&alias.id, "識別名"},       {&alias.basePath, "基準パス"},
        {&alias.startPage, "開始ページ"}, {&alias.server, "転送サーバー"}, {&alias.user, "ユーザー名"},
        {&alias.password, "パスワード"}, {&alias.folder, "フォルダー"},
    };
    for (const auto& f : fields) {
        // The message names the field but not its value, so a password is not shown.
        if (HasLineBreakOrTab(*f.first)) {
            message = std::string(f.second) + " にタブや改行は使えません";
            return false;
        }
    }
    if (alias.name.empty()) {
        message = "サイト名称を指定してください";
        return false;
    }
    if (!IsSiteIdentifier(alias.id)) {
        message = "識別名は半角英数字と「_」「-」で20文字までです: " + alias.id;
        return false;
    }
    const int row = FindSite(alias.name);
    // When row 2 is edited, finding its own name at 2 is accepted, but finding it at 0 is a
    // duplicate. With -1 every match is refused.
    if (row >= 0 && row != editRow) {
        message = "同じ名称のサイトがあります: " + alias.name;
        return false;
    }
    return true;
}

// The type word is taken from `HeldType`, not from `Held.type`. The new row stays in the list even
// when the save fails.
bool TSiteList::ShinkiSiteTouroku(bool save, std::string& message) {
    Log("ShinkiSiteTouroku(FeSiteName)");
    TSiteDef d = Held;
    d.type = SiteTypeWord(HeldType);
    d.category = kSiteUser;
    rows_.push_back(std::move(d));
    return save ? SavePath(message) : true;
}

void TSiteList::SetRowFromHeld(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    // Read before the assignment overwrites it; `Held` may carry another category, which would
    // move the row to the other file.
    const std::string category = rows_[row].category;
    rows_[row] = Held;
    rows_[row].category = category;
}

// Later rows move up by one, so row numbers and references taken earlier must be fetched again.
// The file keeps the row until the next save.
void TSiteList::DeleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    rows_.erase(rows_.begin() + row);
    if (LastIndex >= static_cast<int>(rows_.size())) LastIndex = -1;
}
