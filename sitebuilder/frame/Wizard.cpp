/*
 * Carries a wizard from page to page until a site is registered, generated from a model, filled by
 * a data import or renamed to a new prefix. Exec runs the current page through Step, which answers
 * the next page or -1 to stay; the handlers share the state s and reach windows, dialogs and trees
 * through host_ and the entry designer port. New members go into tree array 0, where
 * SakuseiSiteMember must have put the root record first. Names can hold double-byte characters, so
 * the prefix helpers count characters, not bytes.
 */
#include "sitebuilder/frame/Wizard.h"

#include <cstdio>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/core/EntryRead.h"
#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/EntryWindow.h"
#include "sitebuilder/site/SiteModel.h"

namespace {

// The index is the page number that Step switches on; kDescriptions follows the same order, so a
// page added to one needs its place in the other.
const char* const kTabs[kWizardPages] = {"ウィザード処理", "サイトの指定", "ひな型・モデルの指定", "素材条件変更",
                                         "データ取込 / テーブル編集画面作成", "高速検索設定", "生成完了"};
const char* const kDescriptions[kWizardPages] = {
    "条件を指定して、新しいサイトを作成します",
    "サイトを識別するための、サイト名称と識別名を指定します",
    "コピー元となる　ひな型あるいはモデルを指定します",
    "サイトの開始ページの形状を指定します",
    "他のソフトウェアで作成したデータ等を取り込みます",
    "フリーソフトウェアの Namazu を用いてサイト検索を行うための設定です",
    "ウィザードの処理は終了しました"};

// An empty prefix matches nothing here, so a replacement with an empty target leaves the value
// alone.
bool StartsWith(const std::string& s, const std::string& p) { return !p.empty() && s.compare(0, p.size(), p) == 0; }

// The byte offset after the first n characters.
std::size_t CharOffset(const std::string& s, int n) {
    std::size_t i = 0;
    // For a double-byte character followed by "b", n = 1 gives 2 and n = 2 gives 3. An n past the
    // end stops at the size. A lead byte at the very end counts as one byte, so the offset cannot
    // pass the end.
    for (int k = 0; k < n && i < s.size(); ++k)
        i += enc::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    return i;
}

// The byte position of `what` in `s` at a character boundary, npos when none.
std::size_t FindAtChar(const std::string& s, const std::string& what) {
    if (what.empty()) return std::string::npos;
    // Steps by whole characters, because the second byte of a double-byte character can equal an
    // ASCII character and would give a false match. The step is 1 or 2, so it is made in the body.
    for (std::size_t i = 0; i + what.size() <= s.size();) {
        if (s.compare(i, what.size(), what) == 0) return i;
        i += enc::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    }
    return std::string::npos;
}

// The names checked here become parts of file paths, so one with a folder step in it must not get
// through. The message is written on refusal alone.
bool Bare(const std::string& name, std::string& message) {
    std::string err;
    if (pfs::IsBareName(name, &err)) return true;
    message = "名前が正しくありません: " + name + " (" + err + ")";
    return false;
}

// The descendants of record r, parents before children, deleted ones left out.
void Below(const TSiteModel& m, int a, int r, std::vector<int>& out) {
    for (int c : m.Children(a, r)) {
        // Skips before going deeper, so what lies below a deleted record is left out with it.
        if (m.IsHidden(a, c)) continue;
        out.push_back(c);
        Below(m, a, c, out);
    }
}

}  // namespace

// A page outside the table gives an empty text instead of reading past the array.
const char* WizardTabCaption(int page) { return page >= 0 && page < kWizardPages ? kTabs[page] : ""; }
const char* WizardDescription(int page) { return page >= 0 && page < kWizardPages ? kDescriptions[page] : ""; }

// The page is not checked against the page count; page 2 gives "WZ_DOC2.txt".
std::string WizardDetailFile(const std::string& sysRoot, int page) {
    return sysRoot + "/Doc/Wizard/WZ_DOC" + std::to_string(page) + ".txt";
}

// Steps through the text as CharOffset does, so the length found here, passed there as n, lands
// exactly at the end of the same text.
int CharLength(const std::string& text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++n)
        i += enc::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    return n;
}

// The target decides whether to replace, n decides how much is cut. For "ABC_List", target "ABC"
// and new prefix "XY", n = 3 gives "XY_List" and n = 4 gives "XYList". A negative n cuts nothing
// and puts the prefix in front.
bool ReplaceValue(std::string& value, const std::string& target, const std::string& newPrefix, int n) {
    if (!StartsWith(value, target)) return false;
    value = newPrefix + value.substr(CharOffset(value, n < 0 ? 0 : n));
    return true;
}

// Replaces the first match, which needs a blank on both sides: "run ABC 1" becomes "run XY 1",
// while "ABC 1" and "run ABC_List 1" stay. The two added to the size cover those blanks.
bool ReplaceBlankWord(std::string& text, const std::string& target, const std::string& newPrefix) {
    const std::size_t at = FindAtChar(text, " " + target + " ");
    if (at == std::string::npos) return false;
    text.replace(at, target.size() + 2, " " + newPrefix + " ");
    return true;
}

// Changes the first target that follows "!": "!ABC_List" becomes "!XY_List". The same word without
// the mark stays.
bool ReplaceKumikomiLine(std::string& line, const std::string& target, const std::string& newPrefix) {
    const std::size_t at = FindAtChar(line, "!" + target);
    if (at == std::string::npos) return false;
    line.replace(at, target.size() + 1, "!" + newPrefix);
    return true;
}

// Works on the open entry in memory; saving is left to the caller, which looks at changed and at
// the two kumikomi names. Those stay empty unless the embedded HTML name was really replaced.
TShuuseiResult DealEntryShuusei(TEntryModel& entry, const TShuuseiOptions& o) {
    TShuuseiResult r;
    if (o.linkParm) {
        // Items count from 1. The second limit keeps the loop inside the array when glCount is
        // larger than it.
        for (int i = 1; i <= entry.glCount && i < static_cast<int>(entry.arForm.size()); ++i) {
            TArFormData& item = entry.arForm[i];
            const std::string& code = item[FM_ZOKUSEI];
            // The |= does not short-circuit, so the replacement still runs when an earlier item
            // has already set changed.
            if (code == ATTR_PROGRAM_ARGS || code == ATTR_EXTERNAL_PROGRAM) r.changed |= ReplaceBlankWord(item[FM_INIT], o.target, o.newPrefix);
            if (code == ATTR_ENTRY_CALL) r.changed |= ReplaceValue(item[FM_CONT], o.target, o.newPrefix, o.keta);
        }
    }
    if (o.hozonFile) {
        for (const char* row : {"保存ファイル名１", "保存ファイル名２", "保存ファイル名３"}) {
            std::string v = entry.props.Value(1, row);
            if (ReplaceValue(v, o.target, o.newPrefix, o.keta)) r.changed |= entry.props.SetValue(1, row, v);
        }
    }
    if (o.kumikomi) {
        std::string v = entry.props.Value(2, "組込HTML");
        // The old name is kept because ReplaceValue overwrites v, and the caller needs both names
        // to carry the HTML file over.
        const std::string old = v;
        if (ReplaceValue(v, o.target, o.newPrefix, o.keta) && entry.props.SetValue(2, "組込HTML", v)) {
            r.changed = true;
            r.kumikomiOld = old;
            r.kumikomiNew = v;
        }
    }
    return r;
}

// Works out from the state alone which controls are on, so it can be called again after any
// change. RadioShori 0 makes a new site; the other values work on a chosen one.
TWizardShown WizardShown(const TWizardState& s) {
    TWizardShown w;
    switch (s.RadioShori) {
        case 0:
            w.groupTaishou = w.btSentaku = false;
            w.btShinki = true;
            w.hint = "作成方法もしくは処理の内容を指定して、実行";
            break;
        default:
            w.groupTaishou = w.btSentaku = true;
            w.btShinki = false;
            w.siteTouroku = s.RadioShori != 2;
            w.hint = "対象サイトを選択して、実行";
            break;
    }
    w.radioSite = s.CkSiteTouroku;
    w.radioSite2 = !s.CkSiteTouroku;
    w.groupModel = s.RadioSite2 == 0;
    // The source-entry group also appears when Step has chosen the data import, whatever RadioSite
    // says.
    w.groupOrg = s.RadioSite == 1 || s.orgShownByStep;
    return w;
}

std::string TWizard::UserDir(const std::string& user) const { return UserFolder(host_.SysRoot() + "/User", user); }

// SpKeta later becomes the number of characters ReplaceValue cuts, so a new target resets it to
// that target's own length.
void TWizard::PrefixChanged() { s.SpKeta = CharLength(s.EditTaishou); }
void TWizard::TorikomiChecked() { s.EditTrEntry = s.LabelKaishi; }
void TWizard::LayoutChanged() {
    // Fills an empty name alone, so a typed one is kept. "Goods_text" gives "Goods"; without "_"
    // the whole layout name is taken.
    if (s.EditTrEntry.empty()) s.EditTrEntry = s.EditLayout.substr(0, s.EditLayout.find('_'));
}

// A step that answers -1 leaves the page as it is. Its message goes to the status and, if boxed,
// to a message box as well; the guide is told then only if the wizard closes. After a step forward
// the guide is told in any case, and a message goes to the status alone.
int TWizard::Exec(bool& closes) {
    closes = false;
    std::string message;
    bool boxed = false;
    const int next = Step(closes, message, boxed);
    if (next < 0) {
        if (!message.empty()) {
            if (boxed) host_.Message(message);
            s.status = message;
        }
        if (closes) host_.SendGuide();
        return -1;
    }
    s.page = next;
    if (!message.empty()) s.status = message;
    host_.SendGuide();
    return next;
}

// A -1 is not always a failure: with closes set the wizard is done. An empty message with -1 means
// a cancelled dialog or a search step that did not go through, and Exec then shows nothing.
int TWizard::Step(bool& closes, std::string& message, bool& boxed) {
    switch (s.page) {
        case 0:
            host_.Log(".WizardPageExec");
            if (s.RadioShori == 0) {
                // ShinkiButton may have made this site already. If the name is unchanged and the
                // site can still be found, the dialog is not shown a second time.
                if (!s.createdSite.empty() && s.createdSite == s.EditSiteName && host_.FindSite(s.createdSite)) {
                    HenshuuSiteInfo();
                    return 1;
                }
                if (!ShinkiSiteSakusei(message)) return -1;
                HenshuuSiteInfo();
                return 1;
            }
            return SentakuSite(message) ? 1 : -1;
        case 1:
            host_.Log(".SitePageExec");
            // Registering alone needs no members, so the pages for models and import are passed
            // over.
            if (s.CkSiteTouroku) return 5;
            switch (s.RadioSite2) {
                case 0:
                case 1: return 2;
                case 2:
                    s.orgShownByStep = true;
                    // TorikomiData does nothing unless this flag is set. Setting it here does not
                    // run its handler, so TorikomiChecked is called to take over the entry name.
                    s.CkTorikomi = true;
                    TorikomiChecked();
                    return 2;
                case 3: {
                    host_.SetCurSX(0);
                    if (!SakuseiSiteMember(message)) return -1;
                    // The site is its root record alone: its tree file at once.
                    std::string saveMessage;
                    // A failed save of the tree is logged and the wizard still goes to the last
                    // page.
                    if (!host_.SaveTree(0, saveMessage)) host_.Log(saveMessage);
                    return 6;
                }
                default: return 3;
            }
        case 2:
            host_.Log(".ModelPageExec");
            if (s.RadioSite2 == 2) return 4;
            // Choice 1 passes without a selected model. GenerateExec then copies no members and
            // the site is its root record.
            if (s.RadioSite2 == 0 && host_.CurWizard() < 0) {
                message = "モデルが選択されていません";
                boxed = true;
                return -1;
            }
            // Set before the call so that a failure is shown in a box; Exec does not box the
            // success message.
            boxed = true;
            return GenerateExec(message) ? 6 : -1;
        case 3: return APEditPageExec(message) ? 6 : -1;
        case 4:
            host_.Log(".TorikomiExec");
            boxed = true;
            return TorikomiData(true, message) ? 6 : -1;
        case 5:
            host_.Log(".KensakuExec");
            if (!host_.Tansaku(s.CheckNamazu, s.EditSiteName)) return -1;
            // The current tree index is checked first because it can lie outside the tree arrays.
            if (host_.CurSX() >= 0 && host_.CurSX() < kTreeArrays) host_.Sites().SetChanged(host_.CurSX(), true);
            closes = true;
            return -1;
        default:
            closes = true;
            return -1;
    }
}

bool TWizard::ShinkiSiteSakusei(std::string& message) {
    host_.Log(".ShinkiSiteSakusei");
    TWizardHost::TSiteDialog d;
    // A new site starts with an empty name; otherwise the current one is offered.
    d.name = s.RadioShori == 0 ? std::string() : s.EditSiteName;
    d.id = s.LabelShikibetsu;
    d.basePath = s.LabelKijun;
    d.startPage = s.LabelKaishi;
    d.type = s.RadioSite;
    // Cancelling returns without a message, so Exec stays on the page silently.
    if (!host_.SiteDialog(d)) return false;
    // The fields take the dialog's values before the site is registered, so they keep the input if
    // that fails.
    s.EditSiteName = s.LabelSiteName = d.name;
    s.LabelShikibetsu = d.id;
    s.LabelKijun = s.EditSaveDir = d.basePath;
    s.LabelKaishi = d.startPage;
    return host_.RegisterSite(d, message);
}

bool TWizard::ShinkiButton(std::string& message) {
    if (!ShinkiSiteSakusei(message)) return false;
    HenshuuSiteInfo();
    // Set after HenshuuSiteInfo, which may rewrite EditSiteName. Step compares the two names, so
    // the remembered one must be the final one.
    s.createdSite = s.EditSiteName;
    return true;
}

// Reads whichever site the host holds at this moment, so callers register, choose or find the site
// first.
void TWizard::HenshuuSiteInfo() {
    const TWizardHost::THeldSite h = host_.HeldSite();
    s.EditSiteName = s.LabelSiteName = h.name;
    s.LabelShikibetsu = h.id;
    s.LabelShubetsu = h.kind;
    s.LabelType = h.type;
    s.LabelKijun = s.EditSaveDir = h.basePath;
    s.LabelServer = h.server;
    s.LabelKaishi = h.startPage;
}

bool TWizard::SentakuSite(std::string& message) {
    host_.Log(".SentakuSite");
    if (s.EditSiteName.empty()) {
        if (!host_.ChooseSite()) return false;
        host_.Log(" SnSiteName:" + host_.HeldSite().name);
        HenshuuSiteInfo();
    }
    // The name is looked up whether it was typed or just chosen, so both ways end with the same
    // check.
    if (!host_.FindSite(s.EditSiteName)) {
        message = "サイトが見つかりません " + s.EditSiteName;
        return false;
    }
    HenshuuSiteInfo();
    return true;
}

// Clears tree array 0 and puts one root record into it: the base path as name, the start page as
// path and the identifier as title. The base path must be absolute; it is checked before the old
// records are dropped.
bool TWizard::SakuseiSiteMember(std::string& message) {
    host_.Log(".SakuseiSiteMember");
    if (s.LabelKijun.empty() || s.LabelKijun[0] != '/') {
        message = "基準パスが正しくありません: " + s.LabelKijun;
        return false;
    }
    host_.ShowLinkTab(s.EditSiteName);
    TSiteModel& m = host_.Sites();
    m.Clear(0);
    TArCommon r = ZeroRecord();
    r.AcFolder = 1;
    r.AcOyaNo = -1;
    r.AcRootNo = 1;
    StrToFixedBuf(s.LabelKijun, r.AcName);
    StrToFixedBuf(s.LabelKaishi, r.AcPath);
    StrToFixedBuf(s.LabelShikibetsu, r.AcTitle);
    // With parent -1 in the emptied array this becomes record 0, the parent that MakeSiteMember
    // uses.
    m.AddAt(0, r, kLastChild, -1);
    std::string err;
    // A folder that cannot be created is logged, and the tree is still built.
    if (!pfs::MakeDirs(s.LabelKijun, &err)) host_.Log("Cannot Create " + s.LabelKijun + " " + err);
    host_.Log("●glRec[0][0]:path:" + s.LabelKijun);
    m.SetChanged(0, true);
    host_.MakeLinkTree(0);
    return true;
}

// Adds one member below record 0 and returns its index. The caller must have made the root and
// redraws the tree afterwards.
int TWizard::MakeSiteMember(int type, const std::string& name, const std::string& user) {
    char line[160];
    std::snprintf(line, sizeof line, ".MakeSiteMember %s %s sx:%d tg:%d", name.c_str(), user.c_str(), 0, 0);
    host_.Log(line);
    TSiteModel& m = host_.Sites();
    TArCommon r = ZeroRecord();
    r.AcINFO = 1;
    r.AcType = r.AcExtent = type;
    r.AcYMD = Now();
    StrToFixedBuf(user, r.AcUser);
    StrToFixedBuf(name, r.AcName);
    TEntryDesignerPort& port = EntryDesignerPort();
    // The title comes from whatever entry the designer has current, so an entry member must be
    // loaded before this call.
    StrToFixedBuf(port.CurrentTitle(), r.AcTitle);
    StrToFixedBuf(type == 3 ? "ENTRY" : "HTML", r.AcComment);
    const int i = m.AddAt(0, r, kLastChild, 0);
    m.SetChanged(0, true);
    return i;
}

bool TWizard::CopyKumikomiHTML(const std::string& fromUser, const std::string& file, const std::string& toUser) {
    host_.Log(".CopyKumikomiHTML:");
    std::string m;
    if (!Bare(fromUser, m) || !Bare(file, m) || !Bare(toUser, m)) {
        host_.Log(m);
        return false;
    }
    const std::string from = UserDir(fromUser) + "/HTML/" + file, to = UserDir(toUser) + "/HTML/" + file;
    host_.Log("fromfile:" + from);
    host_.Log("tofile:" + to);
    // A file the user already has is kept. The false returned here means "not copied", not an
    // error.
    if (pfs::Exists(to)) return false;
    pfs::MakeDirs(pfs::DirName(to));
    return pfs::CopyFile(from, to);
}

// Copies the images an entry uses from one user to the other. An image already there is kept, even
// if its content differs, and a failed copy is logged without stopping the rest.
void TWizard::CopyImageInEntry(const TEntryModel& entry, const std::string& fromUser, const std::string& toUser) {
    host_.Log(".CopyImageInEntry : from:" + fromUser + " to:" + toUser);
    std::string m;
    if (!Bare(fromUser, m) || !Bare(toUser, m)) return;
    for (int i = 1; i <= entry.glCount && i < static_cast<int>(entry.arForm.size()); ++i) {
        const TArFormData& item = entry.arForm[i];
        const std::string& file = item[FM_VALUE];
        if (KindOf(item[FM_TYPE]) != KIND_IMAGE || file.empty() || !Bare(file, m)) continue;
        const std::string from = UserDir(fromUser) + "/Images/" + file, to = UserDir(toUser) + "/Images/" + file;
        if (pfs::Exists(to)) continue;
        pfs::MakeDirs(pfs::DirName(to));
        if (!pfs::CopyFile(from, to)) host_.Log("Cannot Copy : " + from);
    }
}

bool TWizard::GenerateExec(std::string& message) {
    const int a = host_.CurSX(), model = host_.CurWizard();
    char line[96];
    std::snprintf(line, sizeof line, ".GenerateExec curWizard:%d curSX:%d", model, a);
    host_.Log(line);
    if (!SakuseiSiteMember(message)) return false;
    host_.ToSiteMode();
    host_.Wait("サイト生成中");
    TSiteModel& m = host_.Sites();
    const std::string user = host_.User();
    // With RadioShori 1 existing HTML files are replaced without asking.
    const bool overwrite = s.RadioShori == 1;
    int slot = 0;
    // Failures inside the loop set this and break instead of returning, so the wait text is still
    // taken down below.
    bool ok = true;
    // The members are the records right after the model. With the model at 4 and records 5 and 6
    // having parent 4, a record 7 with another parent ends the loop.
    for (int i = model + 1; a >= 0 && a < kTreeArrays && model >= 0 && i < m.Count(a); ++i) {
        const TArCommon& rec = m.Rec(a, i);
        if (rec.AcOyaNo != model) break;
        // Copied out of the record because the body adds records to the same tree model.
        const std::string mUser = rec.AcUser, mName = rec.AcName;
        const int type = rec.AcType;
        std::snprintf(line, sizeof line, "User:%s Name:%s oyano:%d", mUser.c_str(), mName.c_str(), rec.AcOyaNo);
        host_.Log(line);
        host_.Pump();
        if (!Bare(mUser, message) || !Bare(mName, message)) {
            ok = false;
            break;
        }
        if (type == 1) {
            host_.Log(" HTML " + mName);
            // HTML members go to the site's base path, while entries and data members go to the
            // current user's folders.
            const std::string from = UserDir(mUser) + "/HTML/" + mName, to = s.LabelKijun + "/" + mName;
            if (!overwrite && pfs::Exists(to) &&
                host_.Ask(to + "\nを置き換えますか？", "サイト・ウィザード") != idYes) {
                host_.Log(" kept " + to);
            } else if (!pfs::CopyFile(from, to)) {
                host_.Log("Cannot Copy : " + from);
            } else {
                host_.Log(from + "=>" + to);
            }
        } else if (type == 4) {
            // A data member (the model's record file) is copied to the
            // current user's data folder unless the user has one.
            host_.Log(" DATA " + mName);
            const std::string from = UserDir(mUser) + "/Data/" + mName, to = UserDir(user) + "/Data/" + mName;
            if (!pfs::Exists(to)) {
                pfs::MakeDirs(pfs::DirName(to));
                if (!pfs::CopyFile(from, to)) host_.Log("Cannot Copy : " + from);
            }
        } else {
            host_.Log(" curFm:" + std::to_string(slot));
            // Each entry member takes the next slot; HTML and data members use none, so the slots
            // stay without gaps.
            TEntryWindow* w = host_.SlotWindow(slot++, user, message);
            if (!w) {
                ok = false;
                break;
            }
            std::string m2;
            // Reads the model user's entry into a window that was opened for the current user.
            if (!w->ReadEntryOf(mUser, mName, m2)) {
                w->SetStatus(w->User());
                message = "Cannot Copy :" + m2;
                ok = false;
                break;
            }
            w->SetStatus(w->User());
            host_.Log("CopyEnd");
            w->SetEntryName(mName);
            EntryDesignerPort().Designlayout(0);
            const std::string kumikomi = w->Model().props.Value(2, "組込HTML");
            // The entry refers to its HTML and images by name, so both have to be in the window
            // user's folders too.
            if (!kumikomi.empty()) CopyKumikomiHTML(mUser, kumikomi, w->User());
            CopyImageInEntry(w->Model(), mUser, w->User());
            // The first save-file name becomes the member's own name in place of the one the model
            // carried. The list is rebuilt because the property was changed behind it.
            w->Model().props.SetValue(1, "保存ファイル名１", mName);
            w->RebuildList();
        }
        // Reached for all kinds of member, also when a file was kept or could not be copied.
        MakeSiteMember(type, mName, user);
        host_.MakeLinkTree(0);
    }
    host_.Wait("");
    // Members added before the failure remain in the tree in memory, but it is not written to its
    // file.
    if (!ok) return false;
    std::string saveMessage;
    if (!host_.SaveTree(0, saveMessage)) host_.Log(saveMessage);
    message = "生成完了";
    host_.ShowLinkTab(s.EditSiteName);
    m.SetChanged(0, true);
    return true;
}

bool TWizard::TorikomiData(bool makeTreeRecord, std::string& message) {
    host_.Log(".TorikomiData");
    // Counts as success, so the wizard moves on with nothing imported.
    if (!s.CkTorikomi) {
        message = "Torikomi Not CHecked";
        return true;
    }
    if (s.EditTrEntry.empty()) {
        message = "エントリ名が指定されていません";
        return false;
    }
    // An empty layout name passes here and then fails at the file check, since the path ends in
    // "/.mst".
    if (!Bare(s.EditTrEntry, message) || (!s.EditLayout.empty() && !Bare(s.EditLayout, message))) return false;
    const std::string user = host_.User();
    const std::string folder = host_.UserFolder().empty() ? UserDir(user) : host_.UserFolder();
    const std::string layout = folder + "/DB/" + s.EditLayout + ".mst";
    host_.Log(" layoutfile:" + layout);
    const bool text = s.EditLayout.find("_text") != std::string::npos;
    if (!pfs::IsFile(layout)) {
        message = "Not Found " + layout;
        return false;
    }
    if (!HasEntryDesigner()) {
        message = "エントリ画面がありません";
        return false;
    }
    TEntryDesignerPort& port = EntryDesignerPort();
    std::string m2;
    // If the chosen source entry cannot be read, Model/General is tried once. The names in the
    // state are changed too, so they tell which entry was used.
    if (!port.ReadEntryInWindow(s.EditOrgUser, s.EditOrgEntry, false, m2)) {
        s.EditOrgUser = "Model";
        s.EditOrgEntry = "General";
        if (!port.ReadEntryInWindow(s.EditOrgUser, s.EditOrgEntry, false, m2)) {
            message = "コピー元エントリが読み込めません " + s.EditOrgUser + "/" + s.EditOrgEntry;
            return false;
        }
    }
    TEntryWindow* w = host_.CurrentWindow();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    w->SetStatus(user);
    // Undoes joined cells of the source entry, which would otherwise distort the layout generated
    // into the same table.
    for (TTDParm& cell : w->Model().arTDParm) cell.rowspan = cell.colspan = 1;
    // Rebuilding the root clears the tree, so it waits until the source entry has been read.
    // RadioShori 2 keeps the existing tree and adds a record to it.
    if (makeTreeRecord && s.RadioShori != 2 && !SakuseiSiteMember(message)) return false;
    TQuickEditImport in;
    in.database = !text;
    in.user = user;
    in.entry = s.EditTrEntry;
    std::vector<std::string> labels;
    // The order matters and a failure stops the rest: the screen is set from the entry, the layout
    // generated, then the fields imported. The first and third report in m2, the second in
    // message.
    if (!port.SetGamenFromEntry(m2) || !port.GenerateByLayout(layout, message) ||
        !port.QuickEditImport(in, labels, m2)) {
        if (message.empty()) message = m2;
        return false;
    }
    std::string header;
    // The labels "a" and "b" give "a;b;", with a semicolon after the last one as well.
    for (const std::string& l : labels) header += l + ";";
    w->Model().props.SetValue(3, "Header", header);
    w->RebuildList();
    if (makeTreeRecord) {
        MakeSiteMember(3, s.EditTrEntry, user);
        host_.MakeLinkTree(0);
        std::string saveMessage;
        if (!host_.SaveTree(0, saveMessage)) host_.Log(saveMessage);
    }
    return true;
}

bool TWizard::APEditPageExec(std::string& message) {
    host_.Log(".APEditPageExec");
    if (s.EditTaishou.empty() || s.EditSysName.empty()) {
        message = "システム名称条件設定エラー";
        return false;
    }
    int a = -1;
    const int r = host_.SelectedRecord(a);
    // The index is tested before the record is read. Type 8 is the folder kind this page accepts.
    if (r < 0 || a < 0 || r >= host_.Sites().Count(a) || host_.Sites().Rec(a, r).AcType != 8) {
        message = "対象となるAPフォルダーを選択してください";
        return false;
    }
    return ShuuseiAPFolder(message);
}

bool TWizard::DealKumikomiHTML(const std::string& user, const std::string& oldName, const std::string& newName,
                               std::string& message) {
    host_.Log(".DealKumikomiHTML :" + oldName + " -> " + newName);
    if (!Bare(user, message) || !Bare(oldName, message) || !Bare(newName, message)) return false;
    const std::string from = UserDir(user) + "/HTML/" + oldName, to = UserDir(user) + "/HTML/" + newName;
    std::string data;
    if (!pfs::ReadFile(from, data)) {
        message = "Cannot Read : " + from;
        return false;
    }
    std::string out;
    // Each line is a copy, as it is edited. Lines are written back with CR LF whatever they ended
    // with before, and the old file stays as it was.
    for (std::string l : SplitLines(data)) {
        ReplaceKumikomiLine(l, s.EditTaishou, s.EditSysName);
        out += l + "\r\n";
    }
    std::string err;
    if (!pfs::WriteFileAtomic(to, out, &err)) {
        message = "Cannot Write :" + to;
        return false;
    }
    return true;
}

bool TWizard::ShuuseiAPFolder(std::string& message) {
    host_.Log(".ShuuseiAPFolder");
    int a = -1;
    const int ap = host_.SelectedRecord(a);
    if (ap < 0 || a < 0) {
        message = "対象となるAPフォルダーを選択してください";
        return false;
    }
    host_.Wait("ＡＰフォルダー修正開始");
    host_.Log(" ix:" + std::to_string(ap));
    TSiteModel& m = host_.Sites();
    TShuuseiOptions o;
    o.hozonFile = s.CkHozonFile;
    o.linkParm = s.CkLinkParm;
    o.kumikomi = s.CkKumikomi;
    o.target = s.EditTaishou;
    o.newPrefix = s.EditSysName;
    o.keta = s.SpKeta;
    TEntryDesignerPort& port = EntryDesignerPort();
    std::vector<int> nodes;
    // The records are gathered before the loop, because the loop renames some of them.
    Below(m, a, ap, nodes);
    // Shared by all steps of the loop, so it ends up holding the latest message, which becomes the
    // status.
    std::string last;
    for (int r : nodes) {
        host_.Pump();
        // A copy, since SetAttributes below changes the stored record.
        const TArCommon rec = m.Rec(a, r);
        char line[200];
        std::snprintf(line, sizeof line, " sx:%d rx:%d name:%s", a, r, rec.AcName);
        host_.Log(line);
        if (rec.AcType != 3) continue;
        const std::string user = rec.AcUser;
        std::string name = rec.AcName;
        bool renamed = false;
        if (s.CkEntry) {
            host_.Log(".DealAPEntry user:" + user + " entry:" + name);
            std::string newName = name;
            // A new prefix equal to the old one gives the same name, and copying an entry onto
            // itself is avoided.
            if (ReplaceValue(newName, o.target, o.newPrefix, o.keta) && newName != name) {
                host_.Log(" newName:" + newName);
                // The first try does not overwrite. If it fails and the target file exists, the
                // user is asked before a second try; a failure for another reason skips the entry.
                bool copied = m.CopyEntry(user, name, user, last, newName, false);
                if (!copied && pfs::Exists(GetEntryFileName(user, newName, ".ent"))) {
                    if (host_.Ask("エントリ " + user + " / " + newName + " は既にあります。\n上書きしますか？",
                                  "エントリ上書き") != idYes) {
                        last = "上書きしません: " + user + " / " + newName;
                        host_.Log(last);
                        continue;
                    }
                    copied = m.CopyEntry(user, name, user, last, newName, true);
                }
                if (!copied) {
                    host_.Log(last);
                    continue;
                }
                TArCommon changed = rec;
                StrToFixedBuf(newName, changed.AcName);
                // The tree takes the new name after the copy has succeeded, so it does not point
                // to an entry that was not made.
                m.SetAttributes(a, r, changed);
                name = newName;
                renamed = true;
            }
        }
        // Reads the new name if the entry was renamed, so the changes below go into the copy.
        if (!port.ReadEntryInWindow(user, name, false, last)) {
            host_.Log(" Cannot Read Entry");
            continue;
        }
        TEntryWindow* w = host_.CurrentWindow();
        if (!w) continue;
        host_.Log(".DealEntryShuusei user:" + user + " entry:" + name);
        const TShuuseiResult res = DealEntryShuusei(w->Model(), o);
        if (!res.kumikomiOld.empty()) host_.Log(" kumiOrg:" + res.kumikomiOld);
        host_.Log(" End (DealEntryShuusei)");
        if (res.changed) w->RebuildList();
        // A renamed entry is saved even when nothing inside it changed.
        if ((renamed || res.changed) && !port.EntrySave(last)) host_.Log(last);
        // The HTML file is carried over only if the entry now names a new one; otherwise the old
        // name would still be in use.
        if (s.CkKumikomiLink && !res.kumikomiOld.empty() && !DealKumikomiHTML(user, res.kumikomiOld, res.kumikomiNew, last))
            host_.Log(last);
    }
    s.status = last;
    message = last;
    host_.DisplayItem();
    m.SetChanged(a, true);
    host_.Wait("");
    // True even when single entries were skipped; the last message tells about the latest trouble.
    return true;
}
