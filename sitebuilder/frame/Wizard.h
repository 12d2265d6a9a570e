#pragma once
// The site wizard without its window: the values of its pages, the page
// machine of "進む(&G)", which parts each choice shows, the prefix
// replacement of an AP folder's entries, and the steps that build or change
// a site on the frame's site model, its entry windows (through the entry
// designer's port) and the site list. The window TFormWizard only moves
// values between its controls and a TWizard. Texts are Shift_JIS.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"

class TSiteModel;
class TEntryWindow;

constexpr int kWizardPages = 7;

// Tab caption and one-line description of page i (0..6).
const char* WizardTabCaption(int page);
const char* WizardDescription(int page);
// <system root>/Doc/Wizard/WZ_DOC<page>.txt
std::string WizardDetailFile(const std::string& sysRoot, int page);

// ---- The prefix replacement ----
// The length in characters of a Shift_JIS text (a lead byte and its trail
// count once).
int CharLength(const std::string& text);
// ReplaceValue: a value that begins with `target` becomes `newPrefix` and the
// value without its first `n` characters; any other value stays. True when
// it changed.
bool ReplaceValue(std::string& value, const std::string& target, const std::string& newPrefix, int n);
// The first " <target> " in the text becomes " <newPrefix> ". True when found.
bool ReplaceBlankWord(std::string& text, const std::string& target, const std::string& newPrefix);
// A line of an embedded page: the first "!<target>" becomes "!<newPrefix>".
bool ReplaceKumikomiLine(std::string& line, const std::string& target, const std::string& newPrefix);

// The corrections of one entry (DealEntryShuusei).
struct TShuuseiOptions {
    bool hozonFile = true, linkParm = true, kumikomi = true;
    std::string target, newPrefix;
    int keta = 2;
};
struct TShuuseiResult {
    bool changed = false;
    // The embedded page's old and new name when it was renamed.
    std::string kumikomiOld, kumikomiNew;
};
// Corrects (修正) one entry's saved file, link parameters and embedded page to the new prefix.
TShuuseiResult DealEntryShuusei(TEntryModel& entry, const TShuuseiOptions& o);

// ---- The pages' values ----
struct TWizardState {
    int page = 0;
    int RadioShori = 2;  // 0 new site, 1 overwrite an existing site, 2 add to / change one
    int RadioSite = 1;   // 0 folder, 1 from a start page, 2 from a start URL
    int RadioSite2 = 0;  // 0 model, 1 entry copy, 2 outside data, 3 folder only, 4 AP folder
    bool CkSiteTouroku = false;
    std::string EditSiteName, LabelSiteName, LabelShikibetsu, LabelShubetsu, LabelType, LabelKijun,
        LabelKaishi, LabelServer, EditSaveDir;
    std::string EditModel, EditOrgEntry = "General", EditOrgUser = "Model";
    // "元エントリの指定" shown by page 1 for the outside data.
    bool orgShownByStep = false;
    // The site "新規サイトの作成" registered last: page 0's step goes on with
    // it instead of asking for a new site again.
    std::string createdSite;
    bool CkEntry = true, CkHozonFile = true, CkLinkParm = true, CkKumikomi = true, CkKumikomiLink = true;
    std::string EditTaishou = "BN", EditSysName = "KV";
    int SpKeta = 2;
    bool CkTorikomi = false;
    std::string EditLayout, EditTrEntry;
    bool CheckNamazu = true;
    std::string status;
};

// What the choices show.
struct TWizardShown {
    bool siteTouroku = true, radioSite = true, radioSite2 = true;
    bool groupTaishou = false, btSentaku = false, btShinki = true;
    bool groupModel = true, groupOrg = false;
    std::string hint;
};
TWizardShown WizardShown(const TWizardState& s);

// ---- The steps ----
// What the steps need from the frame and the site list; the frame's binding
// is FrameWizardHost (FeWizard.cpp).
class TWizardHost {
public:
    virtual ~TWizardHost() = default;
    virtual std::string SysRoot() = 0;
    // The frame's current user, and the folder the frame works on (the
    // current user's, or the one the data manager's hand-over named).
    virtual std::string User() = 0;
    virtual std::string UserFolder() = 0;
    virtual TSiteModel& Sites() = 0;
    // The frame's shown array and the wizard's model record in it.
    virtual int CurSX() = 0;
    virtual void SetCurSX(int a) = 0;
    virtual int CurWizard() = 0;
    // The tree of the tag shown again from its array.
    virtual void MakeLinkTree(int a) = 0;
    virtual bool SaveTree(int tag, std::string& message) = 0;
    // The record selected in the frame's current tree (-1: none) and its array.
    virtual int SelectedRecord(int& a) = 0;
    // The tab "リンク" activated, the upper site box showing the site, site mode.
    virtual void ShowLinkTab(const std::string& site) = 0;
    virtual void ToSiteMode() = 0;
    virtual void DisplayItem() = 0;
    // The site definition dialog: true on OK with its values.
    struct TSiteDialog {
        std::string name, id, basePath, startPage;
        int type = 1;
    };
    virtual bool SiteDialog(TSiteDialog& d) = 0;
    // The site list: the dialog's values taken and appended as a user site
    // and saved; a lookup; the modal choice; the held site.
    virtual bool RegisterSite(const TSiteDialog& d, std::string& message) = 0;
    virtual bool FindSite(const std::string& name) = 0;
    virtual bool ChooseSite() = 0;
    struct THeldSite {
        std::string name, id, kind, type, basePath, startPage, server;
    };
    virtual THeldSite HeldSite() = 0;
    // SiteTansakuDisplay on side 0.
    virtual bool Tansaku(bool index, const std::string& site) = 0;
    // The design window of slot `slot`, made for `user` when the slot is
    // empty; it becomes the current one. nullptr with a message.
    virtual TEntryWindow* SlotWindow(int slot, const std::string& user, std::string& message) = 0;
    virtual TEntryWindow* CurrentWindow() = 0;
    virtual int Ask(const std::string& text, const std::string& caption) = 0;  // idYes / idNo
    virtual void Message(const std::string& text) = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void Wait(const std::string& text) = 0;  // "" closes it
    virtual void Pump() = 0;
    virtual void SendGuide() = 0;
};

class TWizard {
public:
    explicit TWizard(TWizardHost& host) : host_(host) {}
    TWizardState s;

    // "進む(&G)": runs the step of the current page; on success the page that
    // follows becomes current and the guide is told. The next page, or -1
    // when the step failed or the wizard ends (`closes` then tells which).
    int Exec(bool& closes);
    // The prefix edits changed: "桁" follows the target's length.
    void PrefixChanged();
    // The import box checked: the new entry name from the start page.
    void TorikomiChecked();
    // The layout name changed: an empty new entry name takes the name up to
    // its first "_".
    void LayoutChanged();

    // Creates a new site (新規サイト) through the site dialog and takes its fields.
    bool ShinkiSiteSakusei(std::string& message);
    // The button "新規サイトの作成": ShinkiSiteSakusei, then HenshuuSiteInfo;
    // the site registered is remembered for page 0's step.
    bool ShinkiButton(std::string& message);
    // The held site's fields into the wizard's labels and boxes.
    void HenshuuSiteInfo();
    // Selects (選択) the site named in the box (chosen first when the box is empty); false when not found.
    bool SentakuSite(std::string& message);
    // Creates (作成) the member records of the site under its base path.
    bool SakuseiSiteMember(std::string& message);
    int MakeSiteMember(int type, const std::string& name, const std::string& user);
    bool GenerateExec(std::string& message);
    // Imports (取込) the layout file's data into a new entry read from the model entry.
    bool TorikomiData(bool makeTreeRecord, std::string& message);
    bool APEditPageExec(std::string& message);
    // Corrects (修正) every entry below the selected AP folder to the new prefix.
    bool ShuuseiAPFolder(std::string& message);

    // Copies an embedded page (組込HTML) from one user's HTML folder to another's.
    bool CopyKumikomiHTML(const std::string& fromUser, const std::string& file, const std::string& toUser);
    void CopyImageInEntry(const TEntryModel& entry, const std::string& fromUser, const std::string& toUser);
    // Writes an embedded page again under its new name with its links to the new prefix.
    bool DealKumikomiHTML(const std::string& user, const std::string& oldName, const std::string& newName,
                          std::string& message);

private:
    int Step(bool& closes, std::string& message, bool& boxed);
    std::string UserDir(const std::string& user) const;
    TWizardHost& host_;
};
