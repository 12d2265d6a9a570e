#include "server/front/Front.h"

#include <ctime>
#include <string_view>

#include "platform/fs/Fs.h"
#include "server/front/Auth.h"
#include "server/front/Board.h"
#include "server/front/Button.h"
#include "server/front/EntryInfo.h"
#include "server/front/EntryPage.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/FormFields.h"
#include "server/front/FormToken.h"
#include "server/front/PostCheck.h"
#include "server/front/QuilletCall.h"
#include "server/front/RecordWrite.h"
#include "server/front/RowStamp.h"
#include "server/front/ServerSettings.h"
#include "shared/core/FuConst.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/Journal.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"

namespace front {

bool ParseParm(const std::string& parm, std::string& user, std::string& entry,
               std::string& message) {
    const std::size_t bang = parm.find('!');
    if (parm.empty() || bang == std::string::npos) {
        message = "Parm にユーザーとエントリがありません (Parm=ユーザー!エントリ)";
        return false;
    }
    user = parm.substr(0, bang);
    entry = parm.substr(bang + 1);
    std::string err;
    if (!pfs::IsBareName(user, &err)) {
        message = "ユーザー名が正しくありません: " + err;
        return false;
    }
    if (!pfs::IsBareName(entry, &err)) {
        message = "エントリ名が正しくありません: " + err;
        return false;
    }
    return true;
}

bool IsBuiltInUser(const std::string& user) {
    if (UserFolderName(user) == "Sys") return true;
    for (const char* name : SampleFolderTable)
        if (user == name) return true;
    return false;
}

void HandleRequest(const TCgiRequest& request, TCgiResponse& response) {
    response = TCgiResponse();
    std::string message;
    if (request.method != "GET" && request.method != "POST" && request.method != "HEAD") {
        ErrorPage(405, "この要求には答えられません: " + request.method, response);
        return;
    }
    if (request.method == "POST" && !SameOrigin(request)) {
        ErrorPage(403, "ほかのサイトからの送信は受け付けません", response);
        return;
    }
    std::vector<TField> query;
    std::string parm, user, entry;
    if (!ParseFormFields(request.query, query, message)) {
        ErrorPage(400, message, response);
        return;
    }
    if (!FindField(query, "Parm", parm) || !ParseParm(parm, user, entry, message)) {
        ErrorPage(400, message.empty() ? "Parm がありません (Parm=ユーザー!エントリ)" : message, response);
        return;
    }
    if (IsBuiltInUser(user)) {
        ErrorPage(404, "ユーザーが見つかりません: " + user, response);
        return;
    }

    // The body before anything else is looked at, so a bad post changes nothing.
    std::vector<TField> fields;
    if (request.method == "POST") {
        int length = 0;
        if (!TryStrToInt(request.contentLength, length) || length < 0) {
            ErrorPage(411, "要求の長さがありません", response);
            return;
        }
        if (static_cast<unsigned long>(length) > kMaxBody) {
            ErrorPage(413, "送信内容が大きすぎます (" + std::to_string(kMaxBody) + " バイトまで)", response);
            return;
        }
        std::string type = request.contentType.substr(0, request.contentType.find(';'));
        while (!type.empty() && type.back() == ' ') type.pop_back();
        for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (type != "application/x-www-form-urlencoded") {
            ErrorPage(415, "この送信形式には答えられません: " + request.contentType, response);
            return;
        }
        std::string body;
        if (length > 0 && (!request.readBody || !request.readBody(static_cast<std::size_t>(length), body))) {
            ErrorPage(400, "送信内容が途中で切れています", response);
            return;
        }
        if (!ParseFormFields(body, fields, message) || !CheckControlCharacters(fields, message)) {
            ErrorPage(400, message, response);
            return;
        }
    }

    TServerSettings settings;
    if (!ReadServerSettings(request.home, settings, message)) {
        ErrorPage(500, message, response);
        return;
    }
    if (!ReadServerKey(settings.ROOT, settings.key, message)) {
        ErrorPage(500, message, response);
        return;
    }
    SweepTmp(settings.ROOT, std::time(nullptr));
    std::string back;
    if (FindField(query, kBackField, back)) {
        HandleLoginRequest(settings, request, user, entry, back, fields, response);
        return;
    }
    int status = 0;
    TBoardTarget board;
    if (FindBoardTarget(settings, user, entry, query, board, status, message)) {
        if (status != 0)
            ErrorPage(status, message, response,
                      BoardAddress(settings.PGMENTRY.empty() ? request.scriptName : settings.PGMENTRY, user, board.board));
        else HandleBoardRequest(settings, request, user, board, fields, response);
        return;
    }
    TEntryInfo info;
    status = 500;
    if (!ReadEntryInfo(settings, user, entry, info, status, message)) {
        ErrorPage(status, message, response);
        return;
    }
    TTokenScope scope{user, entry, "entry", ""};
    TAuthGroup group;
    if (!RequireLogin(settings, request, user, entry, info, group, scope.login, response)) return;

    TQuilletCall call;
    call.cgiPath = settings.PGMENTRY.empty() ? request.scriptName : settings.PGMENTRY;
    call.user = user;
    call.entry = entry;
    call.dataName = info.dataName;
    call.recOrder = info.recOrder;
    const std::string self = call.cgiPath + "?Parm=" + UrlEncode(user) + "!" + UrlEncode(entry);
    // A visitor's form lists no records: its resume key lies past every key.
    const bool visitorForm = IsVisitorForm(info);
    const std::string formOnlyKey = info.recOrder == "881" ? "0" : "99999999999";
    if (visitorForm) call.resumeKey = formOnlyKey;

    TButton button;
    TPostedItems posted;
    if (!FindButton(fields, button, message) || !ParsePostedItems(info, fields, posted, message)) {
        ErrorPage(400, message, response, self);
        return;
    }
    std::vector<unsigned> unsendable;
    for (TPostedItem& item : posted.items) item.value = DecodeReferences(item.value, unsendable);
    TPageNotes notes;
    notes.stack = visitorForm;
    if (group.present) notes.logoutForm = LogoutForm(call.cgiPath, user, entry, group, scope.login);
    std::string recordText;
    if (button.nextPage) {
        if (!NextResumeKey(button.key, info.recOrder, StrToIntDef(call.sortField1, 0), call.resumeKey)) {
            ErrorPage(400, "次のページのキーが正しくありません: " + button.key, response, self);
            return;
        }
        if (visitorForm) call.resumeKey = formOnlyKey;
    } else if (button.present) {
        const bool known = button.line < static_cast<int>(info.lines.size());
        const std::string kind = known ? info.lines[button.line].kind : "";
        const std::string action = known ? info.lines[button.line].attr : "";
        if (kind != "Submit") {
            ErrorPage(400, "このボタンはエントリにありません: Submit:" + std::to_string(button.line), response, self);
            return;
        }
        const bool writes = action == "1" || ((action == "18" || action == "8") && button.hasKey);
        recordText = RecordFileText(posted);
        if (button.hasKey && !visitorForm) call.resumeKey = PageResumeKey(info, button.key);
        if (writes) {
            std::string token;
            FindField(fields, kTokenField, token);
            if (!FormTokenValid(token, settings.key, scope, std::time(nullptr))) {
                notes.statusLine = "この送信は受け付けられません (フォームが古いか、受付番号がありません)。"
                                   "もう一度送信してください。";
                ServeEntry(settings, request, call, scope, info.dataPath, recordText, notes, response);
                return;
            }
            // Characters without a Shift_JIS form: named, the rest of what
            // was typed shown again.
            if (!unsendable.empty()) {
                notes.errorHtml = UnsendableHtml(unsendable);
                ServeEntry(settings, request, call, scope, info.dataPath, recordText, notes, response);
                return;
            }
            if ((action == "1" && !CheckRegisterFields(info, posted, button.key, notes.errors)) ||
                (action != "8" &&
                 (!CheckPostedRow(info, posted, button.key, notes.errors) ||
                  BuildRecordLine(info, posted, button.key, button.key, nullptr).size() > kMaxRecordLine))) {
                if (notes.errors.empty())
                    notes.errors.push_back("レコードが長すぎます (" + std::to_string(kMaxRecordLine) + " バイトまで)");
                ServeEntry(settings, request, call, scope, info.dataPath, recordText, notes, response);
                return;
            }
            // The token is looked up under the write's hold of the lock and
            // marked used in the same change as the record; a change or
            // delete then needs the record as its page showed it.
            const std::string tokenPath = UsedTokenPath(settings.ROOT, user, info.dataName);
            bool already = false, stale = false;
            std::string newTokens;
            TTextDBAlso also;
            also.check = [&](std::string& m) {
                std::string stored;
                if (!ReadUsedTokens(tokenPath, stored, m)) return false;
                return AddUsedToken(stored, token, std::time(nullptr), already, newTokens);
            };
            if (action == "18" || action == "8") also.check = WithRowStamp(also.check, info.dataPath, button.key, fields, stale);
            also.files = {{TJournal::TempOf(tokenPath), tokenPath}};
            also.stage = [&](TJournal& journal, std::string& m) {
                return journal.Stage(TJournal::TempOf(tokenPath), newTokens, m);
            };
            std::string writtenKey;
            if (!WriteRecord(info, button, action, posted, also, writtenKey, status, message)) {
                if (stale) {
                    notes.statusLine = "このレコードは、このページを開いた後に変更されたか、別のレコードになりました。"
                                       "いまの内容を確かめて、もう一度操作してください。";
                    ServeEntry(settings, request, call, scope, info.dataPath, std::string(), notes, response);
                    if (response.status == 200) response.status = 409;
                    return;
                }
                if (!already) {
                    ErrorPage(status, message, response, self);
                    return;
                }
                notes.statusLine = "この送信はすでに受け付けています。";
                ServeEntry(settings, request, call, scope, info.dataPath, std::string(), notes, response);
                return;
            }
            SeeOther(self + "&Done=" + action + "-" + writtenKey, response);
            return;
        }
    } else {
        recordText = RecordFileText(posted);
    }
    std::string done, code, key;
    if (request.method != "POST" && FindField(query, "Done", done) && DoneLine(done, code, key, notes.statusLine)) {
        if (!ReceiptHolds(info.dataPath, code, key)) notes.statusLine.clear();
        else if (!visitorForm) call.resumeKey = PageResumeKey(info, key);
    }
    ServeEntry(settings, request, call, scope, info.dataPath, recordText, notes, response);
}

}  // namespace front
