/*
 * Takes one request for an entry page from reading the entry to a finished response. Answer drives
 * the steps, and a step that returns false has already filled the response, so the caller just
 * stops. Open must come first: it sets the entry data, the login scope, the page's own address and
 * the Quillet call that the later steps use. The steps share their results through members,
 * chiefly the call and the page notes, and Serve turns these into the page.
 */
#include "server/front/EntryRequest.h"

#include <ctime>

#include "platform/secret/Crypto.h"
#include "server/front/RecordWrite.h"
#include "server/front/RowStamp.h"
#include "server/front/WindowLimit.h"
#include "shared/core/FmConst.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/Journal.h"
#include "shared/core/NumConv.h"

namespace front {

// The scope's login starts empty; Open passes it to RequireLogin before any token is checked or
// made.
TEntryRequest::TEntryRequest(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                             const std::string& entry)
    : settings_(settings), request_(request), user_(user), entry_(entry), scope_{user, entry, "entry", ""} {}

void TEntryRequest::Answer(const std::vector<TField>& query, const std::vector<TField>& fields,
                           TCgiResponse& response) {
    if (!Open(response) || !ReadPost(fields, response)) return;
    // The list a search or a sorted list chose goes on with its pages (a
    // visitor's form lists nothing).
    std::string message;
    // Read for a visitor's form too, so a malformed choice still gets a 400 there; the choice is
    // then dropped before it can reach the call or the hidden fields.
    if (!ReadListChoice(fields, static_cast<int>(info_.varLines.size()), list_, message)) {
        ErrorPage(400, message, response, self_);
        return;
    }
    if (visitorForm_) list_ = TListChoice();
    ApplyListChoice(list_, call_);
    std::string recordText;
    if (button_.nextPage) {
        if (!TurnPage(response)) return;
    } else if (button_.present) {
        std::string action;
        if (!PressedAction(action, response)) return;
        recordText = RecordFileText(posted_);
        // Set before Act, so that a page served again after a refusal resumes at the pressed row's
        // page. A visitor's form keeps the key from Open.
        if (button_.hasKey && !visitorForm_) call_.resumeKey = PageResumeKey(info_, button_.key);
        if (Act(action, fields, recordText, response)) return;
    } else {
        recordText = RecordFileText(posted_);
    }
    ShowReceipt(query);
    Serve(recordText, response);
}

bool TEntryRequest::Open(TCgiResponse& response) {
    int status = 500;
    std::string message;
    if (!ReadEntryInfo(settings_, user_, entry_, info_, status, message)) {
        ErrorPage(status, message, response);
        return false;
    }
    if (!RequireLogin(settings_, request_, user_, entry_, info_, group_, scope_.login, response)) return false;

    call_.cgiPath = settings_.PGMENTRY.empty() ? request_.scriptName : settings_.PGMENTRY;
    call_.user = user_;
    call_.entry = entry_;
    call_.dataName = info_.dataName;
    call_.recOrder = info_.recOrder;
    self_ = call_.cgiPath + "?Parm=" + UrlEncode(user_) + "!" + UrlEncode(entry_);
    visitorForm_ = IsVisitorForm(info_);
    if (visitorForm_) call_.resumeKey = FormOnlyKey();
    notes_.stack = visitorForm_;
    for (const TEntryLine& line : info_.lines)
        if (line.Kind() == KIND_TEXT && line.attr == ATTR_UPLOAD) notes_.multipart = true;
    if (group_.present) notes_.logoutForm = LogoutForm(call_.cgiPath, user_, entry_, group_, scope_.login);
    return true;
}

bool TEntryRequest::ReadPost(const std::vector<TField>& fields, TCgiResponse& response) {
    std::string message;
    if (!FindButton(fields, button_, message) || !ParsePostedItems(info_, fields, posted_, message)) {
        ErrorPage(400, message, response, self_);
        return false;
    }
    // Must precede every RecordFileText and check of the values. Characters that cannot be sent
    // are only collected here; ValuesAccepted refuses them at a write.
    for (TPostedItem& item : posted_.items) item.value = DecodeReferences(item.value, unsendable_);
    return true;
}

bool TEntryRequest::TurnPage(TCgiResponse& response) {
    if (!NextResumeKey(button_.key, info_.recOrder, StrToIntDef(call_.sortField1, 0), call_.resumeKey)) {
        ErrorPage(400, "次のページのキーが正しくありません: " + button_.key, response, self_);
        return false;
    }
    // NextResumeKey has just overwritten the key set in Open, so it is put back; otherwise turning
    // a page would list records.
    if (visitorForm_) call_.resumeKey = FormOnlyKey();
    return true;
}

bool TEntryRequest::PressedAction(std::string& action, TCgiResponse& response) {
    const bool known = button_.line < static_cast<int>(info_.lines.size());
    action = known ? info_.lines[button_.line].attr : "";
    if (!known || info_.lines[button_.line].Kind() != KIND_SUBMIT) {
        ErrorPage(400, "このボタンはエントリにありません: Submit:" + std::to_string(button_.line), response, self_);
        return false;
    }
    return true;
}

void TEntryRequest::Write(const std::string& action, const std::vector<TField>& fields,
                          const std::string& recordText, TCgiResponse& response) {
    // The token comes before the values. A refusal at either step marks nothing used, and the page
    // served again carries a fresh token.
    if (!TokenAccepted(fields, recordText, response)) return;
    std::string token;
    FindField(fields, kTokenField, token);
    if (!ValuesAccepted(action)) {
        Serve(recordText, response);
        return;
    }
    WriteJournaled(action, token, fields, response);
}

bool TEntryRequest::TokenAccepted(const std::vector<TField>& fields, const std::string& recordText,
                                  TCgiResponse& response) {
    std::string token;
    FindField(fields, kTokenField, token);
    if (FormTokenValid(token, settings_.key, scope_, std::time(nullptr))) return true;
    notes_.statusLine = "この送信は受け付けられません (フォームが古いか、受付番号がありません)。"
                        "もう一度送信してください。";
    Serve(recordText, response);
    return false;
}

bool TEntryRequest::ValuesAccepted(const std::string& action) {
    // Characters without a Shift_JIS form: named, the rest of what was typed
    // shown again.
    if (!unsendable_.empty()) {
        notes_.errorHtml = UnsendableHtml(unsendable_);
        return false;
    }
    // A delete skips these checks, since it writes no values. The length is measured only once the
    // row check has passed, and a line of exactly kMaxRecordLine bytes is accepted.
    if ((action == ATTR_REGISTER && !CheckRegisterFields(info_, posted_, button_.key, notes_.errors)) ||
        (action != ATTR_DELETE &&
         (!CheckPostedRow(info_, posted_, button_.key, notes_.errors) ||
          BuildRecordLine(info_, posted_, button_.key, button_.key, nullptr).size() > kMaxRecordLine))) {
        // The length test adds no message of its own, so an empty list here is taken to mean the
        // line was too long.
        if (notes_.errors.empty())
            notes_.errors.push_back("レコードが長すぎます (" + std::to_string(kMaxRecordLine) + " バイトまで)");
        return false;
    }
    return true;
}

void TEntryRequest::WriteJournaled(const std::string& action, const std::string& token,
                                   const std::vector<TField>& fields, TCgiResponse& response) {
    // The token is looked up under the write's hold of the lock and marked
    // used in the same change as the record; a change or delete then needs
    // the record as its page showed it.
    const std::string tokenPath = UsedTokenPath(settings_.ROOT, user_, info_.dataName, token);
    // The checks set these flags through references while WriteRecord runs; after a failure they
    // choose the answer below.
    bool already = false, stale = false;
    std::string newTokens;
    TTextDBAlso also;
    also.check = [&](std::string& m) { return CheckUsedToken(tokenPath, std::time(nullptr), already, newTokens, m); };
    if (action == ATTR_CHANGE || action == ATTR_DELETE)
        also.check = WithRowStamp(also.check, info_.dataPath, button_.key, fields, stale);
    // Each file listed here needs its temporary staged in also.stage under the same condition, as
    // the counted log does.
    also.files = {{TJournal::TempOf(tokenPath), tokenPath}};
    // A stranger's registers of a public entry are counted (WindowLimit.h).
    const std::string logPath = RegisterLogPath(settings_.ROOT, user_, info_.dataName);
    const bool counted = action == ATTR_REGISTER && !group_.present;
    bool limited = false;
    long retryAfter = 0;
    std::string newLog;
    const TWindowLimit limit = counted ? ReadRegisterLimit(settings_.home) : TWindowLimit();
    if (counted) {
        also.check = WithWriteLimit(also.check, logPath, limit, "R", request_.remoteAddr, newLog, limited, retryAfter);
        also.files.push_back({TJournal::TempOf(logPath), logPath});
    }
    // Captures by reference because newTokens and newLog are still empty here; the checks fill
    // them before the staging needs them.
    also.stage = [&](TJournal& journal, std::string& m) {
        return journal.Stage(TJournal::TempOf(tokenPath), newTokens, m) &&
               (!counted || journal.Stage(TJournal::TempOf(logPath), newLog, m));
    };
    std::string writtenKey, message;
    int status = 500;
    if (WriteRecord(info_, button_, action, posted_, also, writtenKey, status, message)) {
        AfterWrite(action, writtenKey, response);
    } else if (limited) {
        // Seconds are rounded up to whole minutes: 90 gives (90 + 59) / 60 = 2, and 60 gives 1.
        notes_.statusLine = "登録は、同じところから " + std::to_string((limit.window + 59) / 60) + " 分に " +
                            std::to_string(limit.perAddress) + " 件まで、全体で " + std::to_string(limit.overall) +
                            " 件までです。しばらくしてから、もう一度送信してください。";
        Serve(RecordFileText(posted_), response);
        // Serve may have made an error page instead; its status is kept.
        if (response.status == 200) {
            response.status = 429;
            response.headers.emplace_back("Retry-After", std::to_string(retryAfter));
        }
    } else if (stale) {
        notes_.statusLine = "このレコードは、このページを開いた後に変更されたか、別のレコードになりました。"
                            "いまの内容を確かめて、もう一度操作してください。";
        // No record text, so the page shows the stored record rather than the typed values.
        Serve(std::string(), response);
        if (response.status == 200) response.status = 409;
    } else if (!already) {
        ErrorPage(status, message, response, self_);
    } else {
        notes_.statusLine = "この送信はすでに受け付けています。";
        Serve(std::string(), response);
    }
}

void TEntryRequest::ShowReceipt(const std::vector<TField>& query) {
    std::string done, code, key;
    if (request_.method != "POST" && FindField(query, "Done", done) && DoneLine(done, code, key, notes_.statusLine)) {
        std::string mail;
        if (FindField(query, "Mail", mail)) {
            // The bit is read from the note itself, then the whole note is recomputed and
            // compared, so an altered or empty one merely adds no mail line.
            const bool sent = mail.compare(0, 1, "1") == 0;
            if (sec::EqualSecret("&Mail=" + mail, MailNote(done, sent))) notes_.statusLine += MailLine(sent);
        }
        // Comes after the mail line so that clearing removes both when the data file no longer
        // bears out the receipt.
        if (!ReceiptHolds(info_.dataPath, code, key)) notes_.statusLine.clear();
        else if (!visitorForm_) call_.resumeKey = PageResumeKey(info_, key);
    }
}

void TEntryRequest::Serve(const std::string& recordText, TCgiResponse& response) {
    // Appends, so a second call for the same request would repeat the list's hidden fields.
    notes_.hiddenHtml += ListChoiceFields(list_);
    notes_.title = info_.title;
    ServeEntry(settings_, request_, call_, scope_, info_.dataPath, recordText, notes_, response);
}

// The end depends on the walk: descending order resumes from "0", ascending from a key of eleven
// nines, so either way no record follows.
std::string TEntryRequest::FormOnlyKey() const { return info_.recOrder == ATTR_DESCENDING ? "0" : "99999999999"; }

}  // namespace front
