#include "server/front/EntryPage.h"

#include <ctime>

#include "platform/fs/Fs.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/ListLayout.h"
#include "server/front/RowStamp.h"
#include "server/front/ServerProgram.h"
#include "shared/core/HtmlTag.h"

namespace front {

namespace {

// Runs Quillet for the call, with `recordText` (when not empty) as its
// record file; `fragment` receives what it wrote. Both exchange files are
// removed after. False with the error page made.
bool RunQuillet(const TServerSettings& settings, const TCgiRequest& request, TQuilletCall call,
                const std::string& recordText, std::string& fragment, TCgiResponse& response) {
    const std::string tmpDir = pfs::Join(settings.ROOT, "Tmp");
    call.outName = RandomName(".htm");
    const std::string outPath = pfs::Join(tmpDir, call.outName);
    std::string recordPath;
    std::string err;
    if (!recordText.empty()) {
        call.recordName = RandomName(".rec");
        recordPath = pfs::Join(tmpDir, call.recordName);
        // The posted values are the visitor's: readable by this program's
        // user alone. An exchange file is read at once and removed, so it
        // need not wait for the disk.
        pfs::AtomicWriter w(false);
        w.SetNewFileMode(0600);
        if (!w.Open(recordPath, &err) || !w.Write(recordText) || !w.Commit(&err)) {
            ErrorPage(500, "一時ファイルを書けません: " + err, response);
            return false;
        }
    }
    int status = 500;
    std::string message;
    const bool ran = RunServerProgram(settings, "Quillet", BuildQuilletArgs(call), request.quilletEnv,
                                      kQuilletWaitMs, status, message);
    const bool haveOutput = ran && pfs::IsFile(outPath) && pfs::ReadFile(outPath, fragment, &err);
    pfs::RemoveFile(outPath);
    if (!recordPath.empty()) pfs::RemoveFile(recordPath);
    if (!ran) {
        ErrorPage(status, message, response);
        return false;
    }
    if (!haveOutput) {
        ErrorPage(500, "Quillet の出力がありません: " + call.entry, response);
        return false;
    }
    return true;
}

// The notes above the form, escaped (errorHtml as it is).
std::string NotesHtml(const TPageNotes& notes) {
    std::string html;
    if (!notes.statusLine.empty()) html += "<p class=\"status\">" + HtmlEscape(notes.statusLine) + "</p>\r\n";
    if (!notes.errors.empty() || !notes.errorHtml.empty()) {
        html += "<ul class=\"errors\">\r\n";
        if (!notes.errorHtml.empty()) html += "<li>" + notes.errorHtml + "</li>\r\n";
        for (const std::string& e : notes.errors) html += "<li>" + HtmlEscape(e) + "</li>\r\n";
        html += "</ul>\r\n";
    }
    return html;
}

}  // namespace

void ServeEntry(const TServerSettings& settings, const TCgiRequest& request, const TQuilletCall& call,
                const TTokenScope& scope, const std::string& dataPath, const std::string& recordText,
                const TPageNotes& notes, TCgiResponse& response) {
    std::string data, fragment;
    pfs::ReadFile(dataPath, data);
    if (!RunQuillet(settings, request, call, recordText, fragment, response)) return;
    response.status = 200;
    response.headers.clear();
    response.body = PageStart(notes.title.empty() ? call.entry : notes.title) + "<body>\r\n" + NotesHtml(notes);
    response.body += std::string("<form method=post accept-charset=\"Shift_JIS\"") +
                     (notes.multipart ? " enctype=\"multipart/form-data\"" : "") + ">\r\n";
    response.body += "<button type=submit disabled hidden aria-hidden=\"true\" tabindex=\"-1\"></button>"
                     "<input type=hidden name=\"" + std::string(kTokenField) + "\" value=\"" +
                     NewFormToken(settings.key, scope, std::time(nullptr)) + "\">" +
                     RowStampFields(fragment, data) + notes.hiddenHtml + "\r\n";
    response.body += LayOutList(fragment, notes.stack);
    response.body += "</form>\r\n" + notes.logoutForm + "</body></html>\r\n";
}

}  // namespace front
