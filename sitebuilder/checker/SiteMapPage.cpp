/*
 * Writes the crawl's result list as an HTML table, the site map page. SaveSiteMapPage picks the
 * output file, builds the page in memory from header, rows and footer, and writes it in one go, so
 * a failure leaves no half page. IsNoSaveURL drops rows by URL, and CheckState decides both which
 * rows and which columns appear.
 */
#include "sitebuilder/checker/SiteMapPage.h"

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/JStr.h"
#include "shared/core/TextUtil.h"

namespace {

std::string CellText(const std::string& text) { return text.empty() ? "&nbsp;" : HtmlEscape(text); }

}  // namespace

void WriteSiteMapHeader(const TCrawlContext& c, std::string& out) {
    for (const std::string& line :
         {std::string("<html>"), std::string("<head>"),
          std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"),
          std::string("<title>サイトマップ</title>"), std::string("</head>"),
          std::string("<BODY BGCOLOR=\"Lavender\">"), std::string("<div align=Right>"),
          FormatDateTime("yyyy/mm/dd hh:nn", Now()), std::string("</div>"), std::string("<h4>サイトマップ</h4>"),
          std::string("<Table bgcolor=LightYellow>"),
          std::string("<TR bgcolor=Orange><TH>No</TH><TH>タイトル</TH><TH>更新日</TH>")})
        out += line + "\r\n";
    // These three columns must match the three cells SaveSiteMapPage adds to each row under the
    // same setting.
    if (c.s.CheckState) out += "<TH>状態</TH>\r\n<TH>親</TH>\r\n<TH>URL</TH>\r\n";
    out += "</TR>\r\n";
}

void WriteSiteMapFooter(std::string& out) { out += "</table>\r\n</BODY></HTML>\r\n"; }

bool IsNoSaveURL(const TCrawlContext& c, const std::string& url) {
    // Empty lines are skipped because an empty text is found in every URL and would drop all rows.
    for (const std::string& line : c.s.MemoNoSave)
        if (!line.empty() && url.find(line) != std::string::npos) return true;
    return false;
}

bool SaveSiteMapPage(TCrawlContext& c, std::string& message) {
    const std::string& start = c.s.EditStartURL;
    if (start.empty()) return false;
    std::string host;
    const std::string lower = JLowerCase(start);
    const std::size_t scheme = lower.find("http://");
    if (scheme != std::string::npos) {
        host = lower.substr(scheme + 7);
        host = host.substr(0, host.find('/'));
    }
    std::string file = c.s.EditSaveHTML;
    if (file.find(".htm") == std::string::npos) {
        if (!file.empty()) pfs::MakeDir(file);
        file = file.empty() ? std::string() : file + "/" + host + ".htm";
    }
    std::string page;
    WriteSiteMapHeader(c, page);
    int written = 0;
    for (const TResultRow& r : c.list.rows) {
        std::string title = r[kColTitle];
        const bool broken = r[kColState] == kStError || r[kColState] == kStFail;
        // Without the state columns, untitled rows are left out unless they are broken.
        if ((!c.s.CheckState && title.empty() && !broken) || IsNoSaveURL(c, r[kColURL])) continue;
        // A broken row without a title still needs link text: its date cell's text, or else its
        // URL.
        if (broken && title.empty()) title = "●" + (r[kColDate].empty() ? r[kColURL] : r[kColDate]);
        std::string cells = "<td>" + HtmlEscape(r[kColNo]) + "</td><td><a href=\"" + HtmlEscape(r[kColURL]) +
                            "\" target=map>" + CellText(title) + "</a></td><td>" + CellText(r[kColDate]) + "</td>";
        if (c.s.CheckState)
            cells += "<td>" + HtmlEscape(r[kColState]) + "</td><td>" + HtmlEscape(r[kColOya]) + "</td><td>" +
                     HtmlEscape(r[kColURL]) + "</td>";
        page += "<TR>\r\n" + cells + "\r\n</TR>\r\n";
        ++written;
    }
    WriteSiteMapFooter(page);
    if (file.empty() || !pfs::WriteFileAtomic(file, page)) {
        message = "Cannot Write " + file;
        return false;
    }
    c.status[0] = "保存完了 :" + std::to_string(written) + " 件(" + file + ")";
    return true;
}
