/*
 * Carries out text commands sent to the site builder and answers them through the frame.
 * ShireiJikkou splits off the number, runs the matching action and then reports the result in the
 * panel, the log and, on success, a guide message. Command 11 goes through FromDataToEntry, which
 * brings an entry in from the data side. The work itself is done by the frame, so the order of its
 * calls is what this code settles.
 */
#include "sitebuilder/frame/WinCommands.h"

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"

std::string AnswerWord(int code) {
    switch (code) {
        case 11: return "Brannock";
        case 12: return "SaveEntry";
        case 13: return "SaveLayout";
        case 14: return "Merrow";
        default: return "";
    }
}

void ShireiJikkou(const std::string& text, TCommandFrame& frame) {
    frame.Log(".ShireiJikkou:" + text);
    std::string argument = text;
    // For "11!x/Guest/Order/Site" the code is 11 and argument keeps "x/Guest/Order/Site". A number
    // that cannot be read becomes 0 and falls to the default case.
    const int code = StrToIntDef(GetToken("!", argument), 0);
    bool back = false;
    if (const std::size_t at = argument.find("/BACK"); at != std::string::npos) {
        // Cuts from the mark to the end, so it cannot be taken for part of the site name.
        argument.erase(at);
        back = true;
    }
    bool ok = false, answered = false;
    std::string message;
    switch (code) {
        case 11:
            if (back) return;
            ok = FromDataToEntry(argument, frame, message);
            break;
        case 12:
            if (back) {
                frame.QuickEditBack();
                return;
            }
            ok = frame.KanniEntryHozon(message);
            // The layout is reset whether or not the save succeeded.
            frame.ResetLayout();
            break;
        case 13:
            // The client part is saved only after the entry itself was.
            ok = frame.EntrySave(message) && frame.SaveClientAP(message);
            break;
        case 14:
            frame.Log(" SYS_ENTRY:" + frame.CurrentEntryName());
            ok = frame.StartClient(message);
            if (ok) {
                frame.SendGuide("Brannock", "Merrow");
                answered = true;
                // Comes after the guide message, and answered keeps the general reply below from
                // sending a second one.
                frame.EndAfterCommand();
            }
            break;
        case 23:
            frame.Log(" 画像項目の設定");
            if (!frame.SetGamenKoumoku()) return;
            frame.SendGuide("Brannock", "GazouEdit");
            ok = answered = true;
            break;
        default:
            break;
    }
    frame.SetPanel3(message);
    // With /BACK the action has run, but no reply goes out.
    if (back) return;
    if (!ok) {
        frame.Log(" Error :" + message);
        return;
    }
    const std::string word = AnswerWord(code);
    if (!answered) frame.SendGuide("Brannock", word);
    frame.Log(" WaitMsg:" + word);
    if (code == 11) frame.StartGuideFocus();
}

bool FromDataToEntry(const std::string& argument, THandOverFrame& frame, std::string& message) {
    frame.Log(".FromDataToEntry :" + argument);
    std::string rest = argument;
    GetToken("/", rest);  // the program word
    const std::string user = GetToken("/", rest);
    const std::string entry = GetToken("/", rest);
    const std::string site = GetToken("/", rest);
    std::string err;
    // Checked before the user name becomes part of a folder path.
    if (!pfs::IsBareName(user, &err) || !pfs::IsBareName(entry, &err)) {
        message = "ユーザー名またはエントリ名が正しくありません: " + argument + " (" + err + ")";
        frame.Log(message);
        frame.ShowMessage(message);
        return false;
    }
    const std::string pbUserDir = UserFolder(frame.SysRoot() + "/User", user);
    frame.Log(" pbUserDir:" + pbUserDir);
    frame.SetUserDir(pbUserDir);
    // Chosen again even when the box shows it already: the data manager has
    // just appended to the site's tree file.
    frame.ChooseSite(site);
    frame.ToEntryMode();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const std::string layout = r.ReadString("Setting", "fmWizard.EditLayout", "");
    frame.Log(" layoutfile(Reg):" + layout);
    std::string importMessage;
    if (!frame.WizardImport(entry, layout, importMessage)) {
        message = importMessage;
        frame.ShowMessage(message);
        return false;
    }
    frame.Log(importMessage);
    // A layout with "_text" in its name skips the database step.
    if (layout.find("_text") == std::string::npos) {
        TQuickEditDB db;
        db.server = r.ReadString("Setting", "fmDataDB.EditServerName", "");
        db.database = r.ReadString("Setting", "fmDataDB.EditDatabase", "");
        db.user = r.ReadString("Setting", "fmDataDB.EditDBUser", "");
        // Stored protected; the clear text goes into the dialog's field only.
        const std::string stored = r.ReadString("Setting", "fmDataDB.EditPassword", "");
        if (!sec::UnprotectText(stored, db.password, err)) {
            // The dialog still opens, with an empty password.
            db.password.clear();
            frame.Log(" fmDataDB.EditPassword: " + err);
        }
        std::string dbMessage;
        // A failure here is just logged; the import has succeeded, so the result stays true.
        if (!frame.QuickEditDB(db, dbMessage)) frame.Log(dbMessage);
    }
    message = "完了 ";
    return true;
}
