// The buttons of an entry page beyond register, change and delete of a
// listed record: each passes the checks of a write (the login Open asked
// for, the form's token, the one reading of the posted fields; a write also
// the row's fingerprint) before it acts.
#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/EntryRequest.h"
#include "server/front/MailRecord.h"
#include "server/front/RowStamp.h"
#include "server/front/ServerProgram.h"
#include "shared/core/FmConst.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/SetupDat.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

namespace front {

namespace {

// How long a listed program may run (milliseconds) before it is stopped.
constexpr int kProgramWaitMs = 10000;
// The most file names a file list shows.
constexpr int kMaxListedFiles = 200;

// The hidden field of record `key`'s fingerprint as the data file holds it.
std::string StampField(const std::string& key, const std::string& row) {
    return "<input type=hidden name=\"" + HtmlEscape(RowStampName(key)) + "\" value=\"" + RowFingerprint(row) + "\">";
}

// A linked button that has nothing to do after another: the blank form
// (the receipt shows it), a reset, the record list, or no action.
bool IsQuietLink(const std::string& attr) {
    // Text that is not a number gives -1 here, as it does for the codes read in Act and
    // AfterWrite.
    const int code = StrToIntDef(attr, -1);
    return code == kActNone || code == kActReset || code == kActErase || code == kActDataList;
}

}  // namespace

// Returns true when the response is filled and false when the button asks for nothing beyond
// showing the page, which is then left to the caller. The steps run in order: collect the linked
// buttons, pass any leading value checks, refuse links that could not follow, then hand over to
// the method for the code.
bool TEntryRequest::Act(const std::string& pressed, const std::vector<TField>& fields,
                        const std::string& recordText, TCgiResponse& response) {
    std::string action = pressed, message;
    int code = StrToIntDef(action, -1);
    if (!LinkedButtons(info_, button_.line, linked_, message)) {
        notes_.statusLine = message;
        Serve(recordText, response);
        return true;
    }
    // A value check ahead of linked buttons lets them run only when the
    // typed values pass; each linked button then runs as if pressed.
    while (code == kActCheck && !linked_.empty()) {
        // On a refusal the answer is already in the response, so this returns without calling
        // Serve, as the other callers of TokenAccepted do.
        if (!TokenAccepted(fields, recordText, response)) return true;
        // Values that cannot be sent are reported first; the row check then does not run, so the
        // page shows one kind of error at a time.
        if (!unsendable_.empty() || !CheckPostedRow(info_, posted_, button_.key, notes_.errors)) {
            if (!unsendable_.empty()) notes_.errorHtml = UnsendableHtml(unsendable_);
            Serve(recordText, response);
            return true;
        }
        // The line has to move along with the code: the methods below read the button's own
        // columns through button_.line, and a stale line would give them the settings of the check
        // button.
        button_.line = linked_.front();
        linked_.erase(linked_.begin());
        action = info_.lines[static_cast<std::size_t>(button_.line)].attr;
        code = StrToIntDef(action, -1);
    }
    // Only a write carries buttons on after it; any other action ends the
    // answer, so a button linked to follow it is named instead of skipped.
    static const std::vector<int> writes = {kActRegister, kActRegisterOrChange, kActDelete, kActChange,
                                            kActDeleteMatch, kActChangeMatch, kActMail, kActUpload};
    // A search linked to a mail button is stopped here with a message naming both, before the
    // search runs. A search linked to a reset goes on, as a reset leaves nothing to do.
    if (std::find(writes.begin(), writes.end(), code) == writes.end()) {
        for (const int n : linked_) {
            const TEntryLine& next = info_.lines[static_cast<std::size_t>(n)];
            if (IsQuietLink(next.attr)) continue;
            notes_.statusLine = ActionName(action) + " の後には「" + next.Col(FM_VALUE) + "」(" +
                                ActionName(next.attr) + ") を実行できません。";
            Serve(recordText, response);
            return true;
        }
    }
    switch (code) {
    case kActNone:
    case kActReset:
    case kActDataList:
        return false;
    case kActRegister:
        Write(action, fields, recordText, response);
        return true;
    case kActChange:
    case kActDelete:
        // With a key the button belongs to a listed record whose row is posted under that key.
        // Without one the record is the one whose key stands in the form, which WriteCalled has to
        // work out first.
        if (button_.hasKey) Write(action, fields, recordText, response);
        else WriteCalled(action, fields, recordText, response);
        return true;
    case kActRegisterOrChange: {
        // A change when the form holds the key of a stored record.
        std::string data, row;
        pfs::ReadFile(info_.dataPath, data);
        const std::string key = button_.hasKey ? button_.key : TypedKey(info_, posted_, button_.key);
        // If "12" is typed and stored, the button changes record 12; if it is typed but not
        // stored, or no key is given, the button registers. Write is passed the code of the action
        // chosen here, not that of the pressed button, so the receipt names what was done.
        if (!key.empty() && StoredRow(data, key, row)) {
            if (button_.hasKey) Write(std::to_string(kActChange), fields, recordText, response);
            else WriteCalled(std::to_string(kActChange), fields, recordText, response);
        } else {
            Write(std::to_string(kActRegister), fields, recordText, response);
        }
        return true;
    }
    case kActChangeMatch:
        WriteMatched(std::to_string(kActChange), fields, recordText, response);
        return true;
    case kActDeleteMatch:
        WriteMatched(std::to_string(kActDelete), fields, recordText, response);
        return true;
    case kActCall:
    case kActCallMatch:
    case kActCall2nd:
        CallUp(code, fields, recordText, response);
        return true;
    case kActSearch:
    case kActSortList:
        ShowList(code, fields, recordText, response);
        return true;
    case kActCheck:
        CheckOnly(fields, recordText, response);
        return true;
    case kActConfirm:
        Confirm(fields, recordText, response);
        return true;
    case kActErase:
        // Nothing stored changes here, but the token is still asked for before the list choice is
        // dropped. The empty record text then gives the form back without the typed values.
        if (!TokenAccepted(fields, recordText, response)) return true;
        list_ = TListChoice();
        ApplyListChoice(list_, call_);
        Serve(std::string(), response);
        return true;
    case kActMail:
        // A mail button registers the form's record and mails it.
        linked_.insert(linked_.begin(), button_.line);
        Write(std::to_string(kActRegister), fields, recordText, response);
        return true;
    case kActExternal:
        RunListed(fields, recordText, response);
        return true;
    case kActUpload:
        Upload(fields, recordText, response);
        return true;
    case kActFileList:
        ListFiles(fields, recordText, response);
        return true;
    case kActJump:
    case kActEntryCall:
    case kActEntrySwitch:
    case kActJumpEntry:
        Jump(code, fields, recordText, response);
        return true;
    default:
        Refuse(action, recordText, response);
        return true;
    }
}

// Changes or deletes the record whose key the form holds, by making the form's row look like the
// row of a listed record and passing it to Write.
void TEntryRequest::WriteCalled(const std::string& action, const std::vector<TField>& fields,
                                const std::string& recordText, TCgiResponse& response) {
    const std::string key = TypedKey(info_, posted_, button_.key);
    // The key comes from what was typed, so it is tested before it names a row; a key that fails
    // gets the request to call up a record first.
    if (!SafeKey(key)) {
        notes_.statusLine = "レコードを呼び出してから" + ActionName(action) + "してください。";
        Serve(recordText, response);
        return;
    }
    // The form's items are posted under the empty key. They are moved to the record's key, and
    // button_ is set to the same key, because row and button must agree when Write looks the
    // values up.
    RowAs(posted_, std::string(), key, false);
    button_.hasKey = true;
    button_.key = key;
    Write(action, fields, recordText, response);
}

// Finds the record by the values typed in the matching items and writes to it only when exactly
// one record fits. The match is made on the data as read here, and that same reading supplies the
// fingerprint.
void TEntryRequest::WriteMatched(const std::string& action, const std::vector<TField>& fields,
                                 const std::string& recordText, TCgiResponse& response) {
    const std::vector<TMatchValue> match = MatchValues(info_, posted_, button_.key);
    std::string data;
    pfs::ReadFile(info_.dataPath, data);
    // Without a value to match, no search is made, so a blank form cannot select records.
    const std::vector<std::string> keys = match.empty() ? std::vector<std::string>() : MatchingKeys(data, match);
    if (match.empty()) notes_.statusLine = "照合する項目に値を入力してください。";
    else if (keys.empty()) notes_.statusLine = "一致するレコードがありません。";
    else if (keys.size() > 1)
        notes_.statusLine = "一致するレコードが " + std::to_string(keys.size()) +
                            " 件あります。1 件に絞れるように入力してください。";
    // No hit and several hits both end here with nothing written. With 3 hits the message gives
    // that number and asks for narrower values.
    if (keys.size() != 1) {
        Serve(recordText, response);
        return;
    }
    // The record as it was matched: a change in between refuses the write.
    std::string row;
    StoredRow(data, keys[0], row);
    // Write expects the record's fingerprint among the posted fields, as a page showing the record
    // would send it. One is made from the matched row and put ahead of the fields that came with
    // the request.
    std::vector<TField> stamped = {{RowStampName(keys[0]), RowFingerprint(row)}};
    stamped.insert(stamped.end(), fields.begin(), fields.end());
    // Only what was typed changes the record.
    RowAs(posted_, button_.key, keys[0], true);
    button_.hasKey = true;
    button_.key = keys[0];
    Write(action, stamped, recordText, response);
}

// Brings a stored record into the form. The key comes from the form for a plain call and from
// matching values for the other two codes; whatever goes wrong on the way leaves the row empty and
// a status line that says why.
void TEntryRequest::CallUp(int code, const std::vector<TField>& fields, const std::string& recordText,
                           TCgiResponse& response) {
    if (!TokenAccepted(fields, recordText, response)) return;
    std::string data;
    pfs::ReadFile(info_.dataPath, data);
    std::string key;
    if (code == kActCall) {
        key = button_.hasKey ? button_.key : TypedKey(info_, posted_, button_.key);
        if (key.empty()) notes_.statusLine = "呼び出すレコードのキーを入力してください。";
    } else {
        const std::vector<TMatchValue> match = MatchValues(info_, posted_, button_.key);
        const std::vector<std::string> keys = match.empty() ? std::vector<std::string>() : MatchingKeys(data, match);
        std::size_t at = 0;
        if (code == kActCall2nd) {
            // The match after the record the form shows.
            const std::string shown = TypedKey(info_, posted_, button_.key);
            // Finds the place after the record shown. With matches 3, 7, 9 and 7 in the form, at
            // becomes 2 and record 9 is called; with 9 in the form it becomes 3, past the end. A
            // shown key that is not among the matches leaves at 0, so the first match is called.
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (keys[k] == shown) at = k + 1;
        }
        if (match.empty()) notes_.statusLine = "照合する項目に値を入力してください。";
        else if (at < keys.size()) key = keys[at];
        else notes_.statusLine = at == 0 ? "一致するレコードがありません。" : "次に一致するレコードはありません。";
    }
    std::string row;
    if (!key.empty() && !StoredRow(data, key, row)) notes_.statusLine = "No." + key + " のレコードはありません。";
    // One exit for an empty key, no match and a key that is not stored; the status line was set by
    // whichever case applied, and what the visitor typed is served back.
    if (row.empty()) {
        Serve(recordText, response);
        return;
    }
    // The blank form alone, holding the record.
    notes_.statusLine = "No." + key + " を呼び出しました。";
    // Sends the record's fingerprint out with the form, so that a later change or delete of the
    // called record can be held against the row as it was shown.
    notes_.hiddenHtml = StampField(key, row);
    list_ = TListChoice();
    ApplyListChoice(list_, call_);
    call_.resumeKey = FormOnlyKey();
    Serve(CalledRecordText(info_, row), response);
}

// Serves the record list by the words and order asked for. The new choice is built aside and put
// into list_ only once it has been read without error, so a failed search leaves the earlier
// choice in place.
void TEntryRequest::ShowList(int code, const std::vector<TField>& fields, const std::string& recordText,
                             TCgiResponse& response) {
    if (!TokenAccepted(fields, recordText, response)) return;
    TListChoice choice;
    std::string message;
    // The visitor form is tested first: its search words are not even read, and the message says
    // that this page shows no list.
    if (visitorForm_ || !ReadSearchWords(info_, posted_, button_.key, choice, message)) {
        if (visitorForm_) message = "この画面では一覧を表示しません。";
        notes_.errors.push_back(message);
        Serve(recordText, response);
        return;
    }
    if (code == kActSortList) {
        ReadSortChoice(info_, posted_, choice);
    } else {
        // A search keeps the order of the list it came from: after a sort by item 3, searching for
        // a word still sorts by item 3. This has to be copied before list_ is overwritten below.
        choice.sort1 = list_.sort1;
        choice.sort2 = list_.sort2;
    }
    list_ = choice;
    ApplyListChoice(list_, call_);
    call_.resumeKey = "-1";
    std::string words;
    for (const std::string& w : list_.words) words += (words.empty() ? "" : " ") + w;
    if (!words.empty()) notes_.statusLine = "検索: " + words + (list_.all ? " (すべてを含む)" : " (いずれかを含む)");
    // The order is named only when the sort button asked for it. Items 3 and 5 show as "3, 5"; a
    // second item of 0 means there is none and is left out.
    if (list_.sort1 != 0 && code == kActSortList)
        notes_.statusLine += std::string(notes_.statusLine.empty() ? "" : " ") + "並べ替え: 項目 " +
                             std::to_string(list_.sort1) + (list_.sort2 ? ", " + std::to_string(list_.sort2) : "");
    Serve(recordText, response);
}

// Tests the row as the checks before a linked button do, but ends there: the page comes back with
// the typed values and either the errors or a line saying that nothing is registered yet.
void TEntryRequest::CheckOnly(const std::vector<TField>& fields, const std::string& recordText,
                              TCgiResponse& response) {
    if (!TokenAccepted(fields, recordText, response)) return;
    if (!unsendable_.empty()) notes_.errorHtml = UnsendableHtml(unsendable_);
    else if (CheckPostedRow(info_, posted_, button_.key, notes_.errors))
        notes_.statusLine = "入力内容に誤りはありません (まだ登録していません)。";
    Serve(recordText, response);
}

// Shows the typed values on a page of their own before they are registered. That page needs a
// register button to act for, so the entry's first one is looked up and its line handed to
// ConfirmHtml.
void TEntryRequest::Confirm(const std::vector<TField>& fields, const std::string& recordText,
                            TCgiResponse& response) {
    if (!TokenAccepted(fields, recordText, response)) return;
    int registerLine = 0;
    for (std::size_t n = 1; n < info_.lines.size() && registerLine == 0; ++n)
        if (info_.lines[n].Kind() == KIND_SUBMIT && info_.lines[n].attr == ATTR_REGISTER) registerLine = static_cast<int>(n);
    if (registerLine == 0) {
        notes_.statusLine = "このエントリには登録ボタンがないため、入力内容を確認できません。";
        Serve(recordText, response);
        return;
    }
    // The values are judged as for a register, so that errors show up now and not after the
    // visitor has confirmed.
    if (!ValuesAccepted(std::to_string(kActRegister))) {
        Serve(recordText, response);
        return;
    }
    std::string token;
    // The token just accepted goes into the confirmation page, so the post that follows from there
    // carries one too.
    FindField(fields, kTokenField, token);
    response = TCgiResponse();
    response.body = PageStart(PageTitle()) + "<body>\r\n" + ConfirmHtml(info_, posted_, button_.key, registerLine, token, self_) +
                    notes_.logoutForm + "</body></html>\r\n";
}

void TEntryRequest::Jump(int code, const std::vector<TField>& fields, const std::string& recordText,
                         TCgiResponse& response) {
    if (!TokenAccepted(fields, recordText, response)) return;
    std::string location;
    if (!JumpLocation(info_.lines[static_cast<std::size_t>(button_.line)], code, location, notes_.statusLine)) {
        Serve(recordText, response);
        return;
    }
    GoTo(location, response);
}

// Works out where a jump button leads. Jump and AfterWrite share it, so a target is judged alike
// whether the button was pressed or follows a write. On false, location may already hold text, so
// callers must go by the result.
bool TEntryRequest::JumpLocation(const TEntryLine& button, int code, std::string& location,
                                 std::string& message) const {
    std::string user, entry;
    const bool toEntry = code != kActJump;
    if (!JumpTarget(button, toEntry, call_.cgiPath, user_, location, user, entry, message)) return false;
    // Three of the four jump codes lead to an entry, whose ".ext" file has to exist in the Entry
    // folder of the user named by the target. A plain jump skips this test.
    if (toEntry && !pfs::IsFile(pfs::Join(UserFolder(settings_.USERDIR, user), "Entry/" + entry + ".ext"))) {
        message = "行き先のエントリがありません: " + entry;
        return false;
    }
    return true;
}

void TEntryRequest::GoTo(const std::string& location, TCgiResponse& response) {
    // A location that starts with a slash is a path of this site and can be redirected to;
    // anything else gets a page with a link.
    if (location[0] == '/') {
        SeeOther(location, response);
        return;
    }
    // Another site: the page's form may only post to this site, which a
    // browser also holds a redirect to, so the visitor follows a link.
    response = TCgiResponse();
    response.body = PageStart(PageTitle()) + "<body>\r\n<p class=\"status\">次のページへ移動します: <a href=\"" +
                    HtmlEscape(location) + "\">" + HtmlEscape(location) + "</a></p>\r\n</body></html>\r\n";
}

// Runs the linked buttons once the record is written, in their order, and chooses the answer: the
// jump target, the entry page with a receipt, or the page served directly when a button could not
// follow. None of these undoes the write.
void TEntryRequest::AfterWrite(const std::string& action, const std::string& key, TCgiResponse& response) {
    const std::string done = action + "-" + key;
    std::string mailNote, jump, failed;
    bool sent = false;
    for (const int n : linked_) {
        const TEntryLine& button = info_.lines[static_cast<std::size_t>(n)];
        const int code = StrToIntDef(button.attr, -1);
        const std::string name = "「" + button.Col(FM_VALUE) + "」(" + ActionName(button.attr) + ")";
        if (IsQuietLink(button.attr)) continue;
        // One mail is sent for a write. A second mail button, or a mail button after a delete,
        // fails this test and falls through to the refusal at the end of the loop.
        if (code == kActMail && action != std::to_string(kActDelete) && mailNote.empty()) {
            std::string data, row, message;
            // Reads the file again, since the write has just changed it: the mail carries the row
            // as stored, not as typed.
            pfs::ReadFile(info_.dataPath, data);
            sent = StoredRow(data, key, row) &&
                   MailRecord(settings_, info_, JTrim(button.Col(FM_CONT)),
                              button.Col(FM_VALUE) + " " + entry_ + " No." + key, row, message);
            // The record is stored whatever becomes of its mail.
            if (!sent)
                std::fprintf(stderr, "Mordaunt: mail of %s No.%s: %s\n", entry_.c_str(), key.c_str(), message.c_str());
            mailNote = MailNote(done, sent);
            continue;
        }
        if (code == kActJump || code == kActEntryCall || code == kActEntrySwitch || code == kActJumpEntry) {
            std::string message;
            // A jump is only remembered here, so mail buttons after it still run. With two jumps
            // the later target replaces the earlier one.
            if (!JumpLocation(button, code, jump, message)) {
                failed = name + ": " + message;
                break;
            }
            continue;
        }
        failed = name + " は書き込みの後には実行できません。";
        break;
    }
    if (failed.empty() && !jump.empty()) {
        GoTo(jump, response);
        return;
    }
    if (failed.empty()) {
        // Redirecting to the entry page means that a reload repeats a harmless GET and not the
        // post. Done carries action and key, joined by a hyphen, from which DoneLine makes the
        // receipt.
        SeeOther(self_ + "&Done=" + done + mailNote, response);
        return;
    }
    // The write stands; the receipt tells of it and of the button that
    // could not follow.
    std::string code, written;
    // DoneLine sets the status line, so the mail result and the reason for stopping are added
    // after it.
    DoneLine(done, code, written, notes_.statusLine);
    if (!mailNote.empty()) notes_.statusLine += MailLine(sent);
    notes_.statusLine += " 連動を中止しました: " + failed;
    // Opens the list where the written record stands. A deleted record has no place in it, and a
    // visitor form shows no list.
    if (!visitorForm_ && action != std::to_string(kActDelete)) call_.resumeKey = PageResumeKey(info_, key);
    Serve(std::string(), response);
}

std::string TEntryRequest::MailLine(bool sent) {
    return sent ? " (メールを送信しました)" : " (メールは送信できませんでした。登録は済んでいます)";
}

// Makes the part of the receipt address that tells how the mail went: the bit, a dot and the first
// 32 hex digits of a keyed hash. The hash covers user, entry, receipt and bit, so the note holds
// for this one write and a changed bit no longer fits it.
std::string TEntryRequest::MailNote(const std::string& done, bool sent) const {
    const std::string bit = sent ? "1" : "0";
    return "&Mail=" + bit + "." +
           sec::ToHex(sec::HmacSha256(settings_.key, "mail\t" + user_ + "\t" + entry_ + "\t" + done + "\t" + bit))
               .substr(0, 32);
}

// Names are settled for all the files before one is written, so a file of the wrong kind stops the
// upload with nothing on disk. The posted row then carries the stored names in place of the files,
// and a register follows.
void TEntryRequest::Upload(const std::vector<TField>& fields, const std::string& recordText,
                           TCgiResponse& response) {
    if (!TokenAccepted(fields, recordText, response)) return;
    const std::string images = pfs::Join(UserFolder(settings_.USERDIR, user_), "Images");
    // Each upload field of the row takes the file posted for it.
    std::vector<std::pair<std::string, const TUpload*>> stored;
    for (std::size_t n = 1; n < info_.lines.size(); ++n) {
        const TEntryLine& line = info_.lines[n];
        if (line.Kind() != KIND_TEXT || line.attr != ATTR_UPLOAD) continue;
        const std::string field = button_.hasKey ? "REC:" + std::to_string(n) + "-" + button_.key
                                                 : "Text:" + std::to_string(n);
        for (const TUpload& file : uploads_) {
            if (file.field != field) continue;
            // An upload item that lists no kinds of its own takes the four image kinds.
            const std::string kinds = line.Col(FM_OPTION).empty() ? std::string("jpg;jpeg;png;gif") : line.Col(FM_OPTION);
            std::string name = SafeFileName(file.fileName);
            if (name.empty() || !AllowedKind(name, kinds)) {
                notes_.errors.push_back("この種類のファイルは送れません (" + kinds + "): " + file.fileName);
                break;
            }
            // A name another file has already gets a number.
            const std::string base = name.substr(0, name.rfind('.')), ext = name.substr(name.rfind('.'));
            // A name counts as taken when it is on disk or was given to an earlier file of this
            // post, which is not written yet. Two files called photo.jpg become photo.jpg and
            // photo-2.jpg.
            auto taken = [&](const std::string& n) {
                return pfs::Exists(pfs::Join(images, n)) ||
                       std::any_of(stored.begin(), stored.end(), [&](const auto& s) { return s.first == n; });
            };
            for (int k = 2; taken(name); ++k) name = base + "-" + std::to_string(k) + ext;
            stored.emplace_back(name, &file);
            // Whatever was posted as text for this item goes first, so that the stored file name
            // is its only value.
            posted_.items.erase(std::remove_if(posted_.items.begin(), posted_.items.end(),
                                               [&](const TPostedItem& i) {
                                                   return i.line == static_cast<int>(n) && i.key == button_.key;
                                               }),
                                posted_.items.end());
            posted_.items.push_back(TPostedItem{button_.hasKey ? "REC" : "Text", static_cast<int>(n), button_.key, name});
            break;
        }
    }
    if (!notes_.errors.empty() || stored.empty()) {
        if (stored.empty() && notes_.errors.empty()) notes_.statusLine = "送るファイルを選んでください。";
        Serve(recordText, response);
        return;
    }
    std::string err;
    if (!pfs::MakeDirs(images, &err)) {
        ErrorPage(500, "ファイルを保存できません: " + err, response, self_);
        return;
    }
    for (const auto& s : stored)
        if (!pfs::WriteFileAtomic(pfs::Join(images, s.first), s.second->bytes, &err)) {
            // One failed write takes back the whole set, so no part of an upload stays behind.
            for (const auto& done : stored) pfs::RemoveFile(pfs::Join(images, done.first));
            ErrorPage(500, "ファイルを保存できません: " + err, response, self_);
            return;
        }
    Write(std::to_string(kActRegister), fields, recordText, response);
    // A register refused keeps no file.
    if (response.status != 303)
        for (const auto& s : stored) pfs::RemoveFile(pfs::Join(images, s.first));
}

// Shows the names in the folder set for the button, which lies directly in the user's own folder.
void TEntryRequest::ListFiles(const std::vector<TField>& fields, const std::string& recordText,
                              TCgiResponse& response) {
    if (!TokenAccepted(fields, recordText, response)) return;
    const std::string folder = JTrim(info_.lines[static_cast<std::size_t>(button_.line)].Col(FM_CONT));
    const std::string path = pfs::Join(UserFolder(settings_.USERDIR, user_), folder);
    std::vector<pfs::DirEntry> entries;
    // The folder must be a bare name, without a path in it; this is tested first, so a name that
    // fails is never looked up on disk.
    if (!pfs::IsBareName(folder) || !pfs::IsDir(path) || !pfs::ListDir(path, entries)) {
        notes_.statusLine = "このボタンのフォルダがありません: " + folder;
        Serve(recordText, response);
        return;
    }
    std::string names;
    int count = 0;
    for (const pfs::DirEntry& e : entries) {
        if (e.isDir || e.isLink || e.name[0] == '.') continue;
        // The count goes on past the limit while the names stop: 250 files show 200 names, the
        // number 250 and a closing "...".
        if (++count <= kMaxListedFiles) names += (names.empty() ? "" : ", ") + e.name;
    }
    notes_.statusLine = folder + " のファイル (" + std::to_string(count) + " 件): " + (names.empty() ? "なし" : names) +
                        (count > kMaxListedFiles ? " ..." : "");
    Serve(recordText, response);
}

// Runs the program named by the button, provided the server's Setup.dat lists it. The entry file
// alone cannot bring a program to run.
void TEntryRequest::RunListed(const std::vector<TField>& fields, const std::string& recordText,
                              TCgiResponse& response) {
    if (!TokenAccepted(fields, recordText, response)) return;
    const std::string program = JTrim(info_.lines[static_cast<std::size_t>(button_.line)].Col(FM_CONT));
    TSetupDat setup;
    setup.Read(settings_.home);
    std::string list = setup.Value("PROGRAMS");
    bool listed = false;
    while (!list.empty() && !listed) listed = JTrim(GetToken(";", list)) == program;
    // The name has to be a full path and equal to one item of the list, which is split at
    // semicolons and trimmed. A longer or shorter path does not count as listed.
    if (program.empty() || program[0] != '/' || !listed) {
        notes_.statusLine = "このボタン (" + ActionName(std::to_string(kActExternal)) +
                            ") のプログラムはサーバーの設定 (Setup.dat の PROGRAMS) にないため、実行しません: " + program;
        Serve(recordText, response);
        return;
    }
    // The row's record fields, each one argument.
    std::vector<std::string> args;
    // Begins at 1, the first record field. Each field adds an argument even when its value is
    // empty, so the program finds a field at the same position every time.
    for (std::size_t k = 1; k < info_.varLines.size(); ++k) {
        std::string value;
        posted_.Find(info_.varLines[k], button_.key, value);
        args.push_back(StoredValue(value));
    }
    int status = 0;
    std::string message;
    notes_.statusLine = RunServerProgram(settings_, program, args, {}, kProgramWaitMs, status, message)
                            ? "プログラムを実行しました。"
                            : "プログラムを実行できませんでした。";
    // Details go to standard error for the server's log; the visitor sees only whether the program
    // ran.
    if (!message.empty()) std::fprintf(stderr, "Mordaunt: %s\n", message.c_str());
    Serve(recordText, response);
}

// Answers codes that Act has no case for, keeping the typed values on the page.
void TEntryRequest::Refuse(const std::string& action, const std::string& recordText, TCgiResponse& response) {
    notes_.statusLine = "このボタン (" + ActionName(action) + ") の機能は、このサーバーでは使えません。";
    Serve(recordText, response);
}

}  // namespace front
