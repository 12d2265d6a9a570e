/*
 * Turns a label item into HTML and adds it to the item buffer. WriteLabel drops labels that are
 * not shown this way; LabelItemLine picks the text by the item's attribute and then wraps it in
 * shared steps: call link, font, decoration and automatic links. Their order matters, since each
 * works on the result of the one before. Building a line can change the run state: a link column
 * or value may be cut in rs.arForm, and an entry label sets rs.cgiPath, which later menu and call
 * links use.
 */
#include "server/entry/WbLabel.h"

#include <vector>

#include "server/entry/EntCalc.h"
#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/Tag.h"
#include "server/entry/WbCalendar.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/Hensuu.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WbCommon.h"

namespace quillet {

const char* const kFrontProgram = "/bn/Mordaunt.exe";

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Item numbers run from 1, slot 0 being no item, and an index has to lie within both glCount and
// the size of arForm.
bool ValidItem(const TRunState& rs, int index) {
    return index >= 1 && index <= rs.glCount && index < static_cast<int>(rs.arForm.size());
}

// A target attribute made from a text that follows a blank.
std::string TargetAttr(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + AttrQuote(value) + "\"";
}

// The text with every entry variable replaced twice, each value URL-encoded;
// `replaced` tells whether anything was replaced.
std::string ReplaceVariableEncoded(TRunState& rs, const std::string& text, bool& replaced) {
    // The values are encoded in place for the two replacements, and the swap below puts the plain
    // ones back. A return in between would leave encoded values for the rest of the run.
    std::vector<std::string> plain = rs.arData;
    for (std::string& v : rs.arData) v = UrlEncode(v);
    bool first = false, second = false;
    std::string out = ReplaceVariable(rs, text, first);
    out = ReplaceVariable(rs, out, second);
    rs.arData.swap(plain);
    replaced = first || second;
    return out;
}

// The menu line of a label (attributes "201", "210") over `text`.
void MenuLine(TRunState& rs, int index, std::string& text, std::string& target) {
    const TArFormData& row = rs.arForm[index];
    LogLine(" ZK_MENU or ZK_MENU_EN");
    std::string who = rs.user, imNumber;
    const std::string& userColumn = row[FM_FILE];
    if (!userColumn.empty()) {
        // The column holds either a user name or "$IM=" with a number: "$IM=3" leaves the user as
        // it is and gives "3", which is used when the relation is no number.
        if (JPos("$IM=", userColumn) == 0) {
            who = userColumn;
        } else {
            imNumber = userColumn;
            CutThrough("$IM=", imNumber);
            LogLine(" IMode:" + imNumber);
        }
    }
    const std::string& relation = row[FM_KANREN];
    int rc = -1;
    if (!TryStrToInt(relation, rc)) rc = -1;
    std::string parm;
    if (!relation.empty() && rc < 0) {
        bool replaced = false;
        const std::string p = ReplaceVariableEncoded(rs, relation, replaced);
        // A relation that names no variable and is no "&" parameter is the
        // link's target, not part of its entry.
        if (replaced || StartsWith(relation, "&")) parm = p;
        LogLine("LinkParm:" + parm);
    }
    std::string values;
    if (!row[FM_LINK].empty()) {
        std::string link = row[FM_LINK];
        // A user written before ";" in the link wins over the user column: "u2;shop" gives the
        // user "u2" and the entry "shop".
        if (JPos(";", link) > 0) who = GetToken(";", link);
        values = BuildLinkValues(link);
        if (!relation.empty() && rc < 0 && !StartsWith(relation, "&")) target = TargetAttr("target", relation);
    }
    values += parm;
    std::string href;
    if (!values.empty()) href = rs.cgiPath + "?Parm=" + UrlEncode(who) + "!" + values;
    int number = -1;
    // The && stops at the first success, so a number in the relation wins over the one after
    // "$IM=". When both fail, the number is set to -1 again and none is shown.
    if (!TryStrToInt(relation, number) && !TryStrToInt(imNumber, number)) number = -1;
    if (!href.empty()) {
        std::string line;
        MenuDisplay(number, href, text, line, target);
        text = line;
    }
}

// "<a href=\"url\"" + rest + ">": a link whose text after its first blank
// (a target) stays outside the quotes.
std::string OpenAnchor(const std::string& url, const std::string& rest) {
    return "<a href=\"" + AttrQuote(url) + "\"" + rest + ">";
}

}  // namespace


bool WriteLabel(TRunState& rs, int index, const std::string& colour) {
    if (!ValidItem(rs, index)) return false;
    const TArFormData& row = rs.arForm[index];
    LogLine("▽WriteLabel :" + JCopy(LogSafeValue(rs, index, row[FM_VALUE]), 1, 30));
    if (IsRecordFooterItem(rs, index)) return false;
    const std::string& attr = row[FM_ZOKUSEI];
    if (attr == ATTR_PAGE_INFO || attr == ATTR_RECORD_HEADER || attr == ATTR_PAGE_HEADER || attr == ATTR_PAGE_FOOTER || attr == ATTR_TITLE) return false;
    if ((attr == ATTR_LIST_RECORD_FOOTER || attr == ATTR_RECORD_FOOTER) && rs.PGMENTRY == "Quillet.com") return false;
    std::string line;
    LabelItemLine(rs, index, colour, line);
    LogLine("◎AddData " + JCopy(LogSafeValue(rs, index, line), 1, 30));
    AddData(line);
    return true;
}

void LabelItemLine(TRunState& rs, int index, const std::string& colour, std::string& line) {
    line.clear();
    if (!ValidItem(rs, index)) return;
    TArFormData& row = rs.arForm[index];
    LogLine("◆.LabelItemLine(" + std::to_string(index) + ")val:" + JCopy(LogSafeValue(rs, index, row[FM_VALUE]), 1, 30) +
            ";Req:" + JCopy(LogSafeValue(rs, index, row[FM_REQ]), 1, 30) +
            " Temp:" + JCopy(LogSafeValue(rs, index, DesignedValue(rs, index)), 1, 20) +
            " reqColor:" + colour);
    LogLine(" FM_LINK:" + row[FM_LINK]);
    std::string target;
    // A link column that starts with a blank holds a target and no address: " _blank" gives
    // Target="_blank". Emptying the column keeps it from being taken for an entry in the menu
    // branch.
    if (StartsWith(row[FM_LINK], " ")) {
        target = TargetAttr("Target", row[FM_LINK].substr(1));
        row[FM_LINK].clear();
        LogLine(" target単独指定...  TARGET:" + target);
    }
    const std::string attr = row[FM_ZOKUSEI];
    // A calendar is a whole table, so it leaves before the font, decoration and link steps.
    if (attr == ATTR_CALENDAR) {
        std::string html;
        line = WriteCalendar(rs, index, row[FM_VALUE], html) ? html : "Cannot Write Calendar " + row[FM_VALUE];
        return;
    }
    if (attr == ATTR_LABEL_MONTH_DAY) {
        // The year is cut off: "2004年3月5日" becomes "3月5日" and "2004/3/5" becomes "3/5". Without 年,
        // a text that starts with neither "19" nor "20" is left whole, so "3/5" keeps its month.
        std::string& v = row[FM_VALUE];
        if (JPos("年", v) > 0) CutThrough("年", v);
        else if (JPos("/", v) > 0 && (StartsWith(v, "19") || StartsWith(v, "20"))) CutThrough("/", v);
    }
    std::string text = row[FM_VALUE], fontColour, fontSize;
    if (attr != ATTR_UPLOAD) {
        text = ConvSpaceToNBSP(row[FM_VALUE]);
        if (!colour.empty()) fontColour = " color=\"" + AttrQuote(colour) + "\"";
        else if (!row[FM_OPTION].empty()) fontColour = " color=\"" + AttrQuote(row[FM_OPTION]) + "\"";
        if (!row[FM_INIT].empty()) fontSize = " size=\"" + AttrQuote(row[FM_INIT]) + "\"";
    }

    if (attr == ATTR_LINK) {
        LogLine(" リンク属性 :" + text);
        std::string result, link, shown;
        // The outputs need strings of their own, because GetLinkLine empties them before it copies
        // the text passed in.
        GetLinkLine(rs, index, text, fontColour, result, link, shown, fontSize);
        text = result;
    } else if (attr == ATTR_ENTRY) {
        LogLine("エントリ属性");
        std::string entry;
        int n = 0;
        // A number in the relation takes the entry name from that item's input; otherwise the
        // label's own value is the name. The number of no valid item gives an empty name, shown as
        // a full-width blank without a link.
        if (TryStrToInt(row[FM_KANREN], n)) entry = ValidItem(rs, n) ? rs.arForm[n][FM_REQ] : std::string();
        else entry = row[FM_VALUE];
        rs.cgiPath = kFrontProgram;
        const std::string href = rs.cgiPath + "?Parm=" + UrlEncode(rs.user) + "!" + UrlEncode(entry);
        text = entry.empty() ? std::string("　") : "<A HREF=\"" + AttrQuote(href) + "\">" + row[FM_VALUE] + "</A>";
    } else if (attr == ATTR_MENU || attr == ATTR_MENU_EN) {
        MenuLine(rs, index, text, target);
    } else if (attr == ATTR_CALC || attr == ATTR_UPLOAD || attr == ATTR_AS_IS) {
        // the text as it stands
    } else if (attr == ATTR_AMOUNT) {
        text = AddKanma(row[FM_VALUE]);
        LogLine("Kingaku:" + text);
    } else {
        std::string converted;
        SystemHensuu(rs, text, row[FM_KANREN], converted);
        text = converted;
    }

    LogLine("   LINE:" + text);
    // Done before the font and decoration below, so that the Value parameter carries the text
    // without the tags they add.
    if (rs.etKeyNumber != 0 && row[FM_KANREN] == "%CALL") {
        const std::string href = rs.cgiPath + "?Parm=" + UrlEncode(rs.user) + "!" + UrlEncode(rs.linkEntry) +
                                 "&Init=CALL&Item=" + std::to_string(rs.etKeyNumber) + "&Value=" + UrlEncode(text);
        text = "<a href=\"" + AttrQuote(href) + "\">" + text + "</a>";
    }
    if (text.empty()) text = "&nbsp;";
    // GetLinkLine has already put the font inside the link, and for an upload label no font was
    // prepared.
    if (attr != ATTR_LINK && attr != ATTR_UPLOAD && (!fontColour.empty() || !fontSize.empty()))
        text = "<font" + fontColour + fontSize + ">" + text + "</font>";
    std::string prefix, suffix;
    if (TextDecoration(row[FM_CONT], prefix, suffix)) text = prefix + text + suffix;
    if (attr == ATTR_AUTO_LINK) ReplaceAutoLink(text);
    line = text;
    LogLine(" Result:" + JCopy(line, 1, 30));
}

// Tries the special forms first, each with its own return: page anchor, mail address, "%URL"
// value. What is left takes its address from the related item, or from the label itself when the
// relation is not valid, and is linked by how that address begins. `link` becomes the address with
// its target and `shown` the visible text; the page-anchor returns leave both empty.
void GetLinkLine(TRunState& rs, int index, const std::string& textIn, const std::string& fontColour,
                 std::string& result, std::string& link, std::string& shown, const std::string& fontSize) {
    result.clear();
    link.clear();
    shown.clear();
    if (!ValidItem(rs, index)) return;
    TArFormData& row = rs.arForm[index];
    std::string text = textIn;
    LogLine(".GetLinkLine[" + std::to_string(index) + "]:" + text + ";  FM_LINK:" + row[FM_LINK] +
            "; color:" + fontColour);
    std::string host = row[FM_HAICHI];
    LogLine(" ホスト指定:" + host);
    std::string cgi = kFrontProgram;
    if (StartsWith(host, "//") || StartsWith(host, "http://")) {
        CutThrough("//", host);
        cgi = "http://" + host + kFrontProgram;
    }
    LogLine(" host:" + cgi);
    std::string target;
    if (StartsWith(row[FM_LINK], " ")) {
        target = TargetAttr("Target", row[FM_LINK].substr(1));
        row[FM_LINK].clear();
    }

    int number = 0;
    // A nonzero number with a link column under 5 in length is a page anchor: "3" gives "#3". With
    // a longer link it goes on as a normal link.
    if (TryStrToInt(text, number) && number != 0 && JLength(row[FM_LINK]) < 5) {
        result = "<a href=\"#" + AttrQuote(text) + "\">" + text + "</a>";
        LogLine("ページ内アンカー");
        return;
    }
    if (StartsWith(text, "#")) {
        result = "<a href=\"" + AttrQuote(text) + "\">" + text + "</a>";
        return;
    }

    int n = RelationNumber(rs, index);
    LogLine("kr:" + row[FM_KANREN]);
    LogLine("リンク属性:" + row[FM_ZOKUSEI] + ";" + row[FM_LINK] + ";" + row[FM_KANREN]);
    if (ValidItem(rs, n)) {
        LogLine("関連 :" + std::to_string(n) + "  :" + LogSafeValue(rs, n, rs.arForm[n][FM_REQ]));
    } else {
        LogLine("関連エラー");
        n = index;
    }
    const TArFormData& rel = rs.arForm[n];
    if (JPos("@", rel[FM_REQ]) > 0) {
        result = "<a href=\"mailto:" + AttrQuote(rel[FM_REQ]) + "\">" + row[FM_REQ] + "</a>";
        shown = result;
        return;
    }
    if (DesignedValue(rs, index) == "%URL") {
        // The address is a record or request value: one that could run a
        // script is written as text, not as a link.
        result = IsSafeRecordHref(rel[FM_REQ])
                     ? "<a href=\"" + AttrQuote(rel[FM_REQ]) + "\">" + row[FM_REQ] + "</a>"
                     : row[FM_REQ];
        shown = result;
        return;
    }

    shown = n == index ? text : !rel[FM_REQ].empty() ? rel[FM_REQ] : rel[FM_VALUE];
    const std::string& relAttr = rel[FM_ZOKUSEI];
    // The link and, apart from it, the target that follows it after a blank.
    std::string url = relAttr == ATTR_LINK || relAttr == ATTR_ENTRY || relAttr == ATTR_IMAGE_LINK ? rel[FM_LINK] : DisplayValue(rs, n);
    if (url.empty() && target.empty()) url = rel[FM_CONT];
    if (!fontColour.empty() || !fontSize.empty()) {
        text = "<Font " + fontColour + fontSize + ">" + text + "</Font>";
        shown = text;
    }
    LogLine(" link:" + LogSafeValue(rs, n, url) + target + " val:" + LogSafeValue(rs, n, shown));
    // "a@b" becomes "mailto:a@b" here, before `low` is taken, so that the branches below see it as
    // mail.
    if (JPos("@", url) > 0 && !StartsWith(JLowerCase(url), "mailto:")) url = "mailto:" + url;
    const std::string low = JLowerCase(url);
    // A text after the link's first blank becomes its target when it has none.
    auto splitTarget = [&](const char* name) {
        const std::size_t blank = JFind(" ", url);
        if (blank == std::string::npos || !target.empty()) return false;
        target = TargetAttr(name, url.substr(blank + 1));
        url.erase(blank);
        return true;
    };
    if (StartsWith(low, "mailto:")) {
        text = OpenAnchor(url, target) + shown + "</a>";
        link = url + target;
    } else if (!StartsWith(low, "/") && !StartsWith(low, "http://") && !StartsWith(low, "https://")) {
        const std::string who = rel[FM_FILE].empty() ? rs.user : rel[FM_FILE];
        const std::string extra = StartsWith(row[FM_KANREN], "&") ? rel[FM_KANREN] : std::string();
        splitTarget("Target");
        link = url + target;
        if (!url.empty()) {
            const std::string href = cgi + "?Parm=" + UrlEncode(who) + "!" + EncodeLinkText(url) + extra;
            text = OpenAnchor(href, " " + target) + shown + "</a>";
            link = href + " " + target;
        }
    } else if (low != "http://" && low != "https://") {
        const bool split = rs.glTgOption.empty() && splitTarget("Target");
        LogLine(" LINK:" + url);
        text = OpenAnchor(url, split || target.empty() ? " " + target : target) + shown + "</a>";
        LogLine("LINE:" + text);
        link = url + target;
    } else {
        text = shown;
        link = url + target;
    }
    // The parameters are replaced in the finished HTML, thus in the address as well as the text;
    // `link` and `shown` keep them as they were.
    text = ParmhenkanAll(rs, text);
    LogLine(" line ->" + text);
    result = text;
    LogLine("  Result:" + result + " Link:" + link);
}

// A negative number means none, while 0 is shown: number 3 puts "3 " before the anchor. `text` and
// `target` go in as they are, so `target` needs its own leading blank.
void MenuDisplay(int number, const std::string& href, const std::string& text, std::string& line,
                 const std::string& target) {
    LogLine(".MenuDisplay(WbPreview) number:" + std::to_string(number) + "/" + href + ":" + text + " ");
    LogLine("端末 :0");
    const std::string anchor = "<A HREF=\"" + AttrQuote(href) + "\"" + target + ">" + text + "</a>";
    line = number < 0 ? anchor : std::to_string(number) + " " + anchor;
}

std::string BuildLinkValues(const std::string& text) {
    // The added blank gives the last word an end mark: "shop a b" becomes "shop&Val=a;b;", while
    // "shop" alone leaves no rest and stays "shop". Two blanks in a row give an empty word, which
    // ends the list.
    std::string rest = text + " ";
    std::string out = EncodeLinkText(GetToken(" ", rest));
    if (rest.empty()) return out;
    out += "&Val=";
    while (!rest.empty()) {
        const std::string word = GetToken(" ", rest);
        if (word.empty()) break;
        out += UrlEncode(word) + ";";
    }
    return out;
}

namespace {

void SchemePass(const std::string& scheme, std::string& text) {
    if (JPos(scheme, text) == 0) return;
    std::string out, rest = text;
    // Each turn cuts the scheme and its address off `rest`, so the loop ends and the anchors
    // already in `out` are not searched again.
    while (JPos(scheme, rest) > 0) {
        const std::size_t at = JFind(scheme, rest);
        const std::string before = rest.substr(0, at);
        rest.erase(0, at + scheme.size());
        const std::size_t br = JFind("<BR>", rest);
        const std::size_t nbsp = JFind("&nbsp;", rest);
        const std::string end = br == std::string::npos || (nbsp != std::string::npos && nbsp < br) ? "&nbsp;" : "<BR>";
        std::string address;
        const std::size_t stop = JFind(end, rest);
        if (stop == std::string::npos) {
            address = rest;
            rest.clear();
        } else {
            address = rest.substr(0, stop);
            rest.erase(0, stop + end.size());
        }
        out += before + "<a href=\"" + AttrQuote(scheme + address) + "\">" + scheme + address + "</a>" + end;
    }
    text = out + rest;
}

}  // namespace

void ReplaceAutoLink(std::string& text) {
    LogLine(".ReplaceAutoLink");
    SchemePass("http://", text);
    SchemePass("ftp://", text);
    SchemePass("https://", text);
}

}  // namespace quillet
