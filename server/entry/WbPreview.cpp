/*
 * Turns Text, Memo, Submit, Check and Image items into HTML appended to the item buffer. Each
 * writer reads the item's row in rs.arForm; the form fields get a name built from the item's
 * number and the suffix of the current record. A writer returns false when it wrote nothing or
 * just a blank. TakePostedValue changes the row itself, so it has to run before the writer, while
 * WriteCheckBox searches the posted record table on its own. GetAliasFile serves WriteImage and
 * reads its file through a numbered text slot.
 */
#include "server/entry/WbPreview.h"

#include <string_view>

#include "platform/fs/Fs.h"
#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/Tag.h"
#include "server/entry/WbLabel.h"
#include "shared/core/Hensuu.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/WbCommon.h"

namespace quillet {

using namespace std::string_view_literals;

namespace {

const char* const kCRLF = "\r\n";
// Differs from slot 5, through which the choice lists of WbSelect.cpp read their files.
constexpr int kAliasSlot = 4;

bool Secret(const TArFormData& row) { return IsSecretItem(row[FM_ZOKUSEI]); }

// The item's text at the run's tag level: working values (column 0, from
// records and requests) through the strict filter.
std::string FilteredValue(const TRunState& rs, const TArFormData& row) {
    return !row[FM_REQ].empty() ? FilterKinshiTagStrict(rs.kinshiLevel, row[FM_VALUE])
                                : FilterKinshiTag(rs.kinshiLevel, row[FM_VALUE]);
}

}  // namespace

// A recordFileArg of "-0" or an empty one means that no record table was handed over. When the
// table has no entry for this item and key, column 0 keeps what it held.
void TakePostedValue(TRunState& rs, int index) {
    TArFormData& row = rs.arForm[index];
    if (Secret(row) || rs.recordFileArg == "-0"sv || rs.recordFileArg.empty()) return;
    const TItemKind kind = KindOf(row[FM_TYPE]);
    // Check boxes are left out because WriteCheckBox looks in the table itself.
    if (kind != KIND_TEXT && kind != KIND_MEMO && kind != KIND_SELECT && kind != KIND_RDGRP) return;
    std::string posted;
    // The search uses the number from ChangeMotoNumber, the same one the field name carries, and
    // not the row index; otherwise a posted field would not be found again.
    if (SearchItemRecord(rs, ChangeMotoNumber(rs, index), RecordSuffix(rs), posted)) row[FM_REQ] = posted;
}

// Writes nothing and returns false for a record footer item and for size 0. Otherwise one input is
// written, or two for the wide password, with an extra hidden field in front when the designed
// value is $HIDDEN.
bool WriteInput(TRunState& rs, int index) {
    TArFormData& row = rs.arForm[index];
    const bool secret = Secret(row);
    LogLine("WriteInput " + LogSafeValue(rs, index, row[FM_REQ]));
    if (IsRecordFooterItem(rs, index)) return false;
    int n = 0;
    std::string size;
    // "20" gives size="20", "0" drops the whole item, and text that is no number, such as "x",
    // gives an input without a size.
    if (TryStrToInt(row[FM_INIT], n)) {
        if (n == 0) return false;
        FontSizeAttr(size, n);
    }
    std::string maxlength;
    // The parse is only a test here: the column's own text is written, and it needs no quoting
    // because it read as an integer.
    if (TryStrToInt(row[FM_CONT], n)) maxlength = "maxlength=\"" + row[FM_CONT] + "\"";
    const int attr = StrToIntDef(row[FM_ZOKUSEI], 0);
    const std::string password = row[FM_ZOKUSEI] == ATTR_PASSWORD ? "type=password" : "";
    // Both strings depend on the same column, so at most one of password and type is filled; the
    // empty one leaves a blank in the tag.
    const std::string type = attr == AttrNumber(ATTR_HIDDEN) ? "type=Hidden" : attr == AttrNumber(ATTR_UPLOAD) ? "type=file" : "";

    std::string value = DisplayValue(rs, index);
    // SystemHensuu may rewrite the value with the help of the relation column. It has to come
    // before AttrQuote, so that quotes it brings in are escaped as well.
    if (row[FM_ZOKUSEI] != ATTR_AS_IS) {
        std::string converted;
        SystemHensuu(rs, value, row[FM_KANREN], converted);
        value = converted;
    }
    // The stored values of hidden copies and passwords stay out of the page.
    const std::string pageValue = secret ? std::string() : AttrQuote(value);

    // The part behind "%" names an extra field: "%NAME" gives NAME. Without a "%" there is no
    // extra field.
    std::string field = row[FM_KANREN];
    if (!CutThrough("%", field)) field.clear();
    // Posts the working value a second time under the relation's name. It uses pageValue, so for a
    // secret item this copy is empty too.
    if (DesignedValue(rs, index) == "$HIDDEN"sv && !field.empty() && !row[FM_REQ].empty())
        AddData(std::string(kCRLF) + "<Input Type=HIDDEN Name=\"" + AttrQuote(field) + "\" Value=\"" + pageValue + "\">");

    const std::string name = AttrQuote(GetNameField(ChangeMotoNumber(rs, index), RecordSuffix(rs), "Text"));
    if (row[FM_ZOKUSEI] != ATTR_PASSWORD_WIDE) {
        AddData(std::string(kCRLF) + "<Input " + type + " " + password + " Name=\"" + name + "\" Value=\"" +
                pageValue + "\" " + size + " " + maxlength + ">");
    } else {
        // The field with the item's real name goes out empty, and the visible one is called just
        // "Text", without an item number. The stars therefore do not come back as the item's
        // value.
        AddData(std::string(kCRLF) + "<Input Type=\"Hidden\" Name=\"" + name + "\" Value=\"\">");
        // Tests value and not pageValue, which is already empty for a secret item; the stars tell
        // the user that something is stored.
        const std::string shown = value.empty() ? std::string() : std::string("＊＊＊");
        AddData(std::string(kCRLF) + "<Input Name=\"Text\" Value=\"" + shown + "\" " + size + " " + maxlength + ">");
    }
    return true;
}

bool WriteMemo(TRunState& rs, int index) {
    TArFormData& row = rs.arForm[index];
    LogLine("WriteMemo");
    const int number = ChangeMotoNumber(rs, index);
    const std::string rows = row[FM_INIT].empty() ? std::string() : "rows=\"" + AttrQuote(row[FM_INIT]) + "\"";
    int n = 0;
    // cols is rebuilt from the parsed number and dropped for other text, whereas rows takes any
    // text, quoted.
    const std::string cols = TryStrToInt(row[FM_CONT], n) ? "cols=\"" + std::to_string(n) + "\"" : std::string();
    std::string wrap;
    if (row[FM_ZOKUSEI] == ATTR_WRAP_OFF) wrap = "Wrap=\"off\"";
    else if (row[FM_ZOKUSEI] == ATTR_WRAP_SOFT) wrap = "Wrap=\"soft\"";
    else if (row[FM_ZOKUSEI] == ATTR_WRAP_HARD) wrap = "Wrap=\"hard\"";
    const std::string name = AttrQuote(GetNameField(number, RecordSuffix(rs), "Memo"));
    std::string text = FilteredValue(rs, row);
    std::string pre, post;
    // A text area shows tags as plain text, so "<BR>" becomes a carriage return: "a<BR>b" turns
    // into "a\rb". With #NOPRE both the PRE frame and this step are left out.
    if (row[FM_OPTION] != "#NOPRE"sv) {
        pre = "<PRE>";
        post = "</PRE>";
        std::string converted;
        ReplaceToCR("<BR>", text, converted);
        text = converted;
    }
    AddData(std::string(kCRLF) + pre + "<TextArea name=\"" + name + "\" " + rows + " " + cols + " " + wrap + ">" +
            text + "</TextArea>" + post);
    return true;
}

bool WriteSubmit(TRunState& rs, int index) {
    TArFormData& row = rs.arForm[index];
    LogLine("WriteSubmit " + std::to_string(index));
    if (row[FM_ZOKUSEI] == ATTR_LIST_RECORD_FOOTER || row[FM_ZOKUSEI] == ATTR_RECORD_FOOTER) return false;
    const int number = ChangeMotoNumber(rs, index);
    const std::string value = AttrQuote(row[FM_VALUE]);
    if (row[FM_ZOKUSEI] != ATTR_RESET) {
        // The name starts with the type column and does not go through GetNameField, so within a
        // record it reads "Submit:7-0012" and not "REC:7-0012".
        AddData("<Input type=submit name=\"" + AttrQuote(row[FM_TYPE] + ":" + std::to_string(number) + RecordSuffix(rs)) +
                "\" value=\"" + value + "\">");
    } else {
        // A reset button posts nothing and needs no name. Without a value attribute the browser
        // puts its own label on it.
        AddData("<Input type=reset " + (value.empty() ? std::string() : "value=\"" + value + "\"") + ">");
    }
    return true;
}

// The mark can come from column 0, from the calculated value or from the record table. Each source
// can set it and none takes it away again.
bool WriteCheckBox(TRunState& rs, int index) {
    TArFormData& row = rs.arForm[index];
    LogLine(".WriteCheckBox  ix:" + std::to_string(index) + " 属性:" + row[FM_ZOKUSEI]);
    bool hide = false;
    // Such a box appears only while column 0 is "on", and it starts unchecked because the column
    // is cleared here. The change stays in the row, so a second write would hide the box unless
    // the column is filled again.
    if (row[FM_ZOKUSEI] == ATTR_SHOW_WHEN_ON) {
        if (row[FM_REQ] != "on"sv) {
            hide = true;
            LogLine(" OnVisible  HIDE");
        } else {
            row[FM_REQ].clear();
        }
    }
    std::string mark = row[FM_REQ] == "on"sv ? "Checked" : "";
    if (row[FM_ZOKUSEI] == ATTR_CALC_PERMIT && DisplayValue(rs, index) == "on"sv) mark = "Checked";
    const std::string v = row[FM_OPTION].empty() ? std::string() : "Value=\"" + AttrQuote(row[FM_OPTION]) + "\"";
    const int number = ChangeMotoNumber(rs, index);
    const std::string suffix = RecordSuffix(rs);
    const std::string name = AttrQuote(GetNameField(number, suffix, "Check"));
    std::string caption = DesignedValue(rs, index);
    // A designed value that starts with "%" is not shown as a caption.
    if (!caption.empty() && caption[0] == '%') caption.clear();
    std::string found;
    if (rs.recordFileArg != "-0"sv && !rs.recordFileArg.empty() && SearchItemRecord(rs, number, suffix, found) &&
        found == "on"sv)
        mark = "Checked";
    // The hidden input keeps the field name in the post, with an empty value, and a full-width
    // blank takes the place of the box.
    if (hide) AddData(std::string(kCRLF) + "<Input type=Hidden Name=\"" + name + "\" Value=\"\">　");
    else AddData(std::string(kCRLF) + "<Input type=checkbox Name=\"" + name + "\" " + v + " " + mark + ">" + caption);
    return true;
}

// The three lists run in parallel: entry i is the item number, the key and the value. The first
// entry that matches both numbers wins, and value is left alone when there is none.
bool SearchItemRecord(const TRunState& rs, int number, const std::string& suffix, std::string& value) {
    std::string keyText = suffix;
    CutThrough("-", keyText);
    LogLine("■.SearchItemRecord(" + std::to_string(number) + ") ix:" + std::to_string(number) + "  KeyNum:" + keyText);
    if (rs.recValue.empty()) return false;
    int key = 0;
    // A suffix without a number, as outside the record list, is logged and searched as key 0, so
    // entries whose second number is 0 can still match.
    if (!TryStrToInt(keyText, key)) {
        key = 0;
        LogLine("▲ERROR " + keyText);
    }
    // The shortest of the three lists sets the end, so lists of unequal length are not read past
    // their ends.
    for (std::size_t i = 0; i < rs.recValue.size() && i < rs.recFirst.size() && i < rs.recSecond.size(); ++i) {
        if (rs.recFirst[i] == number && rs.recSecond[i] == key) {
            value = rs.recValue[i];
            LogLine(" FOUND " + LogSafeValue(rs, number, value));
            return true;
        }
    }
    return false;
}

void GetAliasFile(TRunState& rs, int index, std::string& name) {
    const std::string key = DisplayValue(rs, index);
    LogLine(".GetAliasFile :" + key);
    const std::string data = rs.arForm[index][FM_KANREN];
    const std::string path = rs.dataDir + "/" + data + ".dat";
    std::string msg;
    // The name is checked before the open, so a relation with folder parts does not reach the file
    // system.
    if (!pfs::IsBareName(data) || !WaitOpen(kAliasSlot, 1, path, msg)) {
        LogLine("データファイルが見つかりません" + path);
        return;
    }
    TTextFile& f = TextSlot(kAliasSlot);
    // Cleared only once the file is open; this is how callers can tell "no match" (empty) from
    // "not readable" (unchanged).
    name.clear();
    const std::string lowKey = JLowerCase(key);
    std::string line;
    while (f.ReadLn(line)) {
        std::string f2 = line;
        // GetToken takes the first field off f2, which keeps the rest of the line.
        std::string f1 = GetToken("\t", f2);
        if (f1 == key || JLowerCase(f2) == lowKey) {
            name = f2;
            LogLine("   => " + name);
            break;
        }
    }
    // Reached after a match and at the end of the file alike, so the slot is free for the next
    // lookup.
    f.Close();
}

// Works in a fixed order: find the source name, add the user's image folder, resolve a link, then
// build the tag. A hidden item writes nothing; a source without an extension or an unfilled link
// writes "&nbsp;", and both cases return false.
bool WriteImage(TRunState& rs, int index) {
    TArFormData& row = rs.arForm[index];
    LogLine("WriteImage " + LogSafeValue(rs, index, row[FM_VALUE]) + "属性:" + row[FM_ZOKUSEI]);
    if (row[FM_HIDE] == "on"sv) return false;
    const std::string attr = row[FM_ZOKUSEI];
    std::string src = row[FM_VALUE];
    // An unreadable alias file leaves src as the column value; a file without a match leaves it
    // empty.
    if (attr == ATTR_ALIAS_FILE) GetAliasFile(rs, index, src);
    // The test looks at the column and not at the alias result: "logo.gif" of guest becomes
    // /Usr/guest/Images/logo.gif, while "/img/p" stays.
    if (JPos("/", row[FM_VALUE]) == 0 && JPos(":", row[FM_VALUE]) == 0)
        src = "/Usr/" + rs.user + "/Images/" + src;
    LogLine(" value:" + LogSafeValue(rs, index, src));
    std::string link, shown, anchor;
    if (attr == ATTR_LINK || attr == ATTR_IMAGE_LINK) {
        LogLine(" 画像リンク属性");
        // Fills link and shown, which the rest of the method builds the tag from; for other
        // attributes link stays empty.
        GetLinkLine(rs, index, src, std::string(), anchor, link, shown, std::string());
        if (JPos(".", src) == 0) {
            AddData("&nbsp;");
            LogLine(" 拡張子無し（非表示）:" + src);
            return false;
        }
    } else if (attr == ATTR_VARIABLE_IMAGE) {
        LogLine("  可変画像");
        std::string ext = row[FM_KANREN];
        // The dot may be left out of the relation: "/img/p" with "jpg" gives /img/p.jpg, with the
        // option column put in front when it is filled.
        if (!ext.empty() && JPos(".", ext) == 0) ext = "." + ext;
        shown = row[FM_OPTION] + src + ext;
    } else {
        shown = src;
    }
    const std::string width = row[FM_INIT].empty() ? "" : " width=\"" + AttrQuote(row[FM_INIT]) + "\"";
    const std::string height = row[FM_CONT].empty() ? "" : " height=\"" + AttrQuote(row[FM_CONT]) + "\"";
    const std::string alt = row[FM_OPTION].empty() ? "" : " alt=\"" + AttrQuote(row[FM_OPTION]) + "\"";
    if (JPos(".", shown) == 0) {
        AddData("&nbsp;");
        LogLine(" 拡張子無し（非表示）:");
        return false;
    }
    // Keeps browsers from drawing a frame around a linked picture.
    const std::string border = link.empty() ? "" : " Border=0";
    const std::string tag = "<Img src=\"" + AttrQuote(shown) + "\" " + width + height + alt + border + ">";
    const std::string low = JLowerCase(link);
    // A link that is nothing but its scheme means that no address was entered.
    if (attr == ATTR_LINK && (low == "http://"sv || low == "mailto:"sv)) {
        AddData("&nbsp;");
        LogLine("未入力 : " + link);
        return false;
    }
    if (link.empty()) {
        AddData(tag);
    } else if (JPos("@", tag) == 0) {
        // The link, then a target text after a blank that stays outside the quotes.
        std::string url = link, target;
        std::size_t blank = url.find(' ');
        if (blank != std::string::npos) {
            // The target is copied before the address is cut, and it keeps its leading blank,
            // which separates it from the closing quote of href.
            target = url.substr(blank);
            url.erase(blank);
        }
        AddData("<a href=\"" + AttrQuote(url) + "\"" + target + ">" + tag + "</a>");
    } else {
        AddData("<a href=\"mailto:" + AttrQuote(link) + "\">" + tag + "</a>");
    }
    LogLine(" End(WriteImage)");
    return true;
}

}  // namespace quillet
