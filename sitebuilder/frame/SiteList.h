#pragma once
// The site lists, free of widgets: the site definitions of the system list
// "SysSite.mst" (<system root>/Setup) and of the user list "UserSite.mst"
// (<system root>/User/<user>/Site), merged into one list of rows; the held
// site (the one last selected, edited or looked up) with its type index; the
// site definition dialog's values (TAliasModel) and the rules between them.
// The site list window TFormSiteName and the dialog TFormAlias bind to these.
//
// A list file is Shift_JIS, CR LF, one site per line: eleven TAB-separated
// fields (name, identifier, kind, type, base path, start page, server, user,
// password, folder, category); ";" at the start makes a comment. The
// password column holds the protected form of platform/secret; an old plain
// value is read as it is and written back protected. No password reaches the
// log. Paths are Shift_JIS with "/" as separator.
#include <functional>
#include <string>
#include <vector>

// Categories, kinds and types as they are stored.
extern const char* const kSiteSystem;  // "ｼｽﾃﾑ"
extern const char* const kSiteUser;    // "ﾕｰｻﾞｰ"
// The kind words "公開用", "管理用", "ワーク" (index 0..2).
const char* SiteKindWord(int index);
// The type words "ﾌｫﾙﾀﾞｰ", "HTML", "URL" (index 0..2).
const char* SiteTypeWord(int index);
// 0, 1, 2 for the type words, -1 for any other text.
int SiteTypeIndex(const std::string& word);
// The identifier names the site's tree file and folder: 1 to 20 half-width
// letters, digits, "_" and "-".
bool IsSiteIdentifier(const std::string& id);

// One site definition; every field is a text.
struct TSiteDef {
    std::string name, id, kind, type, basePath, startPage, server, user, password, folder, category;
    // A password column that could not be unsealed (another user's key, a
    // damaged value): kept as read and written back unchanged while the
    // password is not edited. `password` is then empty.
    std::string sealedPassword;
};

// The site definition dialog's values.
struct TAliasModel {
    std::string name, id;
    int kind = 0;  // RadioShu: 0 "公開用", 1 "管理用", 2 "ワーク用"
    int type = 1;  // RadioType: 0 folder, 1 start HTML, 2 start URL
    std::string basePath, startPage, server, user, password, folder;
    bool startPageShown = true;

    // "消去" and the creation: site and transfer fields cleared; the start
    // page "http://" unless the folder type is chosen.
    void Clear();
    // The type rules after a type is chosen: the folder type hides and
    // clears the start page and cuts a base path whose last component holds
    // "." to its folder; the URL type runs SetSitePath.
    void ApplyType(const std::string& userDir);
    // An empty base path with a usable identifier becomes
    // <user folder>/Site/<identifier>.
    void SetSitePath(const std::string& userDir);
};

class TSiteList {
public:
    std::function<void(const std::string&)> log;
    // The system root; the user folder is <system root>/User/<user>.
    std::string SysRoot;
    std::string User;
    std::string UserDir() const { return SysRoot + "/User/" + User; }
    std::string SystemFile() const { return SysRoot + "/Setup/SysSite.mst"; }
    std::string UserFile() const { return UserDir() + "/Site/UserSite.mst"; }

    const std::vector<TSiteDef>& Rows() const { return rows_; }

    // AddListFromFile: appends the sites of the file with the given category;
    // a name already in the list (compared in the canonical CP932 form) is
    // skipped, missing fields are empty. False with "Cannot Read <file>" in
    // `message` when the file cannot be read (the rows stay).
    bool AddListFromFile(const std::string& file, const std::string& category, std::string& message);
    // SaveSiteFile: rewrites the file (through a temporary file) with the rows
    // of the category ("ﾕｰｻﾞｰ" also takes rows of no category), passwords
    // protected. False with "Cannot Save:<file>" and the cause; the old file
    // stays.
    bool SaveSiteFile(const std::string& file, const std::string& category, std::string& message);
    // LoadSiteInfo: mode 1 adds the system list; any other mode clears the
    // rows, then reads the system list and the user list of `user`. True when
    // the system list was read; failures are logged only.
    bool LoadSiteInfo(int mode, const std::string& user);
    // SavePath (the user list) and SaveSystemSite (the system list).
    bool SavePath(std::string& message);
    bool SaveSystemSite(std::string& message);

    // The row of the name (canonical CP932 forms, byte for byte), -1 when none.
    int FindSite(const std::string& name) const;
    // GetSiteName: the first row of the name becomes the held site; the out
    // values come from it (a type word other than the three leaves `type`).
    // False, the held site and out values unchanged, when no row has it.
    bool GetSiteName(const std::string& name, int& type, std::string& basePath, std::string& startPage,
                     std::string& id);

    // The held site and its type index.
    TSiteDef Held;
    int HeldType = 0;
    // The row last selected (-1 none), for the whole run.
    int LastIndex = -1;
    // The selection of a row: it becomes the held site.
    void Select(int row);

    // HanneiData: the held site into the dialog (nothing when its name is
    // empty), with the type rules applied.
    void HanneiData(TAliasModel& alias) const;
    // ShutokuData: the dialog into the held site; an empty base path becomes
    // <user folder>/Site/<identifier>. False with a message when the
    // identifier cannot name a folder.
    bool ShutokuData(const TAliasModel& alias, std::string& message);
    // The dialog's values before OK closes it: no TAB, CR or LF in a field, a
    // name, an identifier of IsSiteIdentifier, and no other row of the name
    // (`editRow`: the row being edited, -1 for a new site).
    bool CheckAlias(const TAliasModel& alias, int editRow, std::string& message) const;
    // ShinkiSiteTouroku: appends the held site as a user row; with `save`
    // the user list is saved and its result returned.
    bool ShinkiSiteTouroku(bool save, std::string& message);
    // The held site into the row (its category stays).
    void SetRowFromHeld(int row);
    void DeleteRow(int row);

private:
    void Log(const std::string& text) const {
        if (log) log(text);
    }
    std::vector<TSiteDef> rows_;
};
