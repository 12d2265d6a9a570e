/*
 * Turns the text of a ".map" file into the lines of a tree page. GenSiteMap reads the file,
 * ReadSiteMapText splits it into site URL, local folder and a flat node list, and TDrawing works
 * out the branches from the level numbers alone by looking ahead in that list. In link mode
 * SiteMapLink gives a node its address and AddFrameHead supplies the HTML before the tree. The URL
 * and folder stay in the TSiteMap between calls, while the page goes back in the caller's vector
 * and is not written to disk here.
 */
#include "sitebuilder/checker/SiteMapTree.h"

#include <algorithm>
#include <utility>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace {

// Deeper levels are drawn at this one: a damaged file cannot make the
// drawing allocate without bound.
constexpr int kMaxLevel = 1000;

// Gives 0 to 15, or -1 for a character that is no hex digit, which DecodePercent takes as "leave
// the text as it stands".
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "%XX" sequences of a link's query value decoded (others kept), so a link
// that was already encoded is not encoded twice.
std::string DecodePercent(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist: "%41" becomes "A", while a cut-off "%4" at the end is copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A path of the ".map" file with each "\" written as "/".
std::string Slashed(std::string path) {
    ReplaceAll("\\", "/", path);
    return path;
}

// Keeps references to the nodes, folder and options, so an object must not outlive the call that
// made it.
class TDrawing {
public:
    TDrawing(const std::vector<TSiteMapNode>& nodes, const std::string& localFolder, const TSiteMapOptions& o)
        : n_(nodes), local_(localFolder), o_(o) {
        for (const TSiteMapNode& node : n_) m_ = std::max(m_, Level(node));
        // One slot per level, with index 0 unused. With no level above 0, m_ is 0 and the size 2
        // still leaves room for index 1, the lowest level Draw uses.
        b_.assign(static_cast<std::size_t>(m_) + 2, std::string());
    }

    void Draw(std::vector<std::string>& out) {
        int p = 0;
        // The last entry is the closing "0" line, so it is not drawn; Later leaves it out in the
        // same way.
        for (std::size_t i = 0; i + 1 < n_.size(); ++i) {
            // Levels of 0 or less are drawn as top nodes, which keeps the index into b_ valid.
            const int v = std::max(1, Level(n_[i]));
            // Columns left by an earlier, deeper branch would otherwise show up below this node.
            for (int k = v + 1; k <= m_; ++k) b_[k].clear();
            b_[v] = Later(i, v) ? "├" : "└";
            std::string prefix;
            if (v == 1) {
                b_[1] = "│";
            } else {
                // One column for each level between the top and this node. In levels 1, 2, 3, 2
                // the third node gets "│" for level 2, since the fourth follows there, and then a
                // tab and "└". Levels the tree skipped have an empty b_ and get no column.
                for (int k = 2; k < v; ++k) {
                    if (b_[k].empty()) continue;
                    if (k > 2) prefix += "\t";
                    prefix += Later(i, k) ? "│" : "　";
                }
                prefix += prefix.empty() ? b_[v] : "\t" + b_[v];
            }
            // p is the level of the line before and starts at 0, so the first line never gets a
            // spacer. A drop over several levels still gives only one.
            if (v < p) out.push_back(Spacer(i, v));
            out.push_back(prefix + TextPart(n_[i]));
            p = v;
        }
    }

private:
    static int Level(const TSiteMapNode& node) { return std::min(node.level, kMaxLevel); }

    // A later sibling of line i at level k comes before the tree leaves
    // level k.
    bool Later(std::size_t i, int k) const {
        for (std::size_t j = i + 1; j + 1 < n_.size(); ++j) {
            const int level = Level(n_[j]);
            if (level < k) return false;
            if (level == k) return true;
        }
        return false;
    }

    // The line before a node where the tree went up: the open columns.
    std::string Spacer(std::size_t i, int v) const {
        // i is at least 1 here, because Draw asks for a spacer only after a deeper line.
        std::string line;
        bool first = true;
        for (int k = 2; k < v; ++k) {
            if (b_[k].empty()) continue;
            if (!first) line += "\t";
            line += Later(i - 1, k) ? "│" : "　";
            first = false;
        }
        return line;
    }

    std::string TextPart(const TSiteMapNode& node) const {
        if (!o_.link) return " " + HtmlEscape(node.text);
        std::string mark, caption = node.text;
        // The marks are tried in this order and the first one found counts. It stays outside the
        // link: "●壊れた" gives the mark "●" and the caption "壊れた". Text before the mark is dropped.
        for (const char* m : {"●", "□", "▲"}) {
            const std::size_t at = JFind(m, node.text);
            if (at == std::string::npos) continue;
            mark = m;
            caption = node.text.substr(at + mark.size());
            break;
        }
        const std::string link = SiteMapLink(node, o_.entryProgram);
        // An address refused for its scheme leaves plain text, still marked and escaped, and its
        // rank is not asked for.
        if (!IsSafeRecordHref(link)) return " " + mark + HtmlEscape(caption);
        // Calling an empty std::function throws, hence the test; without a callback no page is
        // ranked.
        const int rank = o_.rank ? o_.rank(node) : 0;
        if (rank > 0)
            return " " + mark + "<a href=\"" + HtmlEscape(link) + "\"><Font color=red><b>" + HtmlEscape(caption) +
                   "</b></Font></a>  <Font Color=\"Red\">★(<b>" + std::to_string(rank) + "</b>)</Font>";
        return " " + mark + "<a href=\"" + HtmlEscape(link) + "\">" + HtmlEscape(caption) + "</a>";
    }

private:
    const std::vector<TSiteMapNode>& n_;
    const std::string& local_;
    const TSiteMapOptions& o_;
    int m_ = 0;
    std::vector<std::string> b_;  // the branch symbol of each level
};

void AddFrameHead(std::vector<std::string>& out, const std::string& siteUrl, const TSiteMapOptions& o) {
    const std::string now = FormatDateTime("yyyy/mm/dd hh:nn", Now());
    out.push_back("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    out.push_back("<HTML><HEAD><TITLE>サイトマップ ツリー</TITLE>");
    out.push_back("<META content=\"text/html; charset=shift_jis\" http-equiv=Content-Type>");
    out.push_back("<META name=\"Kelvodra Ver2.0\"></HEAD>");
    if (!siteUrl.empty() && siteUrl != "http://" && IsSafeRecordHref(siteUrl))
        out.push_back("<BASE href=\"" + HtmlEscape(siteUrl) + "\">");
    out.push_back("<BODY bgColor=\"" + HtmlEscape(o.bgColor) + "\">");
    out.push_back("<PRE>");
    if (!o.keyword.empty())
        out.push_back("<Font color=DarkGreen><B>サイト内検索結果 (キーワード:<Font Color=\"Red\">" +
                      HtmlEscape(o.keyword) + "</font> ) </B>  (数字) はマッチしたページの順位  </Font> 時刻:" + now);
    else
        out.push_back("<B>サイトマップ</B>  作成日 (" + now + ")");
    std::string legend(12, ' ');
    for (const auto& [mark, meaning] : {std::pair<const char*, const char*>{"●", "リンクエラー"},
                                        {"□", "タイトル未指定"},
                                        {"▲", "外部リンク"}})
        legend += std::string("   ") + mark + " : " + meaning;
    out.push_back(legend);
    out.push_back("");
}

}  // namespace

void ReadSiteMapText(const std::string& text, std::string& siteUrl, std::string& localFolder,
                     std::vector<TSiteMapNode>& nodes) {
    const std::vector<std::string> lines = SplitLines(text);
    nodes.clear();
    siteUrl.clear();
    localFolder.clear();
    if (lines.empty()) return;
    // The leading "#" is optional: rfind with position 0 only tests the start of the line.
    std::string head = lines[0].substr(lines[0].rfind('#', 0) == 0 ? 1 : 0);
    siteUrl = GetToken("\t", head);
    localFolder = AddBackslash(Slashed(GetToken("\t", head)));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // GetToken cuts the token off its argument, so the four calls below must stay in the order
        // of the fields.
        std::string rest = lines[i];
        TSiteMapNode node;
        // A level that is not a number becomes 0, which Draw shows as a top node.
        node.level = StrToIntDef(GetToken("\t", rest), 0);
        node.text = GetToken("\t", rest);
        node.name = GetToken("\t", rest);
        node.path = GetToken("\t", rest);
        nodes.push_back(node);
    }
}

std::string SiteMapLink(const TSiteMapNode& node, const std::string& entryProgram) {
    std::string link;
    if (JFind("http://", node.name) != std::string::npos) {
        link = node.name;
    } else {
        link = Slashed(node.path);
        // "/sub" and "a.htm" give "/sub/a.htm", while "/sub/a.htm" already holds the name and
        // stays. An empty path gets no "/", so the link remains relative.
        if (!node.name.empty() && JFind(node.name, link) == std::string::npos) {
            if (!link.empty() && link.back() != '/') link += '/';
            link += node.name;
        }
    }
    const std::size_t parm = JFind("Parm=", link);
    if (parm == std::string::npos) return link;
    // 5 is the length of "Parm=". From "user1!form1&Init=CALL" come user "user1", entry "form1"
    // and further "&Init=CALL". Whatever stood before "Parm=", host included, is replaced by
    // entryProgram.
    const std::string rest = link.substr(parm + 5);
    const std::size_t bang = rest.find('!');
    const std::string user = rest.substr(0, bang);
    std::string entry = bang == std::string::npos ? std::string() : rest.substr(bang + 1);
    const std::size_t amp = entry.find('&');
    const std::string further = amp == std::string::npos ? std::string() : entry.substr(amp);
    entry = entry.substr(0, amp);
    return AddEntryParm(entryProgram, DecodePercent(user), DecodePercent(entry)) + further;
}

bool TSiteMap::GenSiteMap(std::vector<std::string>& lines, const std::string& file, std::string& message,
                          const TSiteMapOptions& options) {
    std::string text;
    // Read before anything is changed, so a failure leaves the lines and the stored URL and folder
    // as they were.
    if (!pfs::ReadFile(file, text)) {
        message = "ERR_READ :" + file;
        return false;
    }
    std::vector<TSiteMapNode> nodes;
    ReadSiteMapText(text, siteUrl, localFolder, nodes);
    if (!options.siteUrl.empty()) siteUrl = options.siteUrl;
    message.clear();
    // outName is only tested for being empty; the name itself is not used.
    if (options.outName.empty()) return true;
    std::vector<std::string> out;
    if (options.link) AddFrameHead(out, siteUrl, options);
    TDrawing(nodes, localFolder, options).Draw(out);
    if (options.link) {
        out.push_back("</PRE>");
        out.push_back("</BODY></HTML>");
    }
    // Swapped in only when complete, so the caller's old lines are replaced in one step.
    lines.swap(out);
    message = "サイトマップ作成完了 ";
    return true;
}

TSiteMap& SiteMap() {
    // Created on the first call and shared by all callers; access to its members is not locked.
    static TSiteMap map;
    return map;
}
