/*
 * Writes select lists and radio groups and works out which choice is marked. SetSelectedValue goes
 * first: it leaves the selected value in rs.wb.glSelData, which WriteSelect, WriteRdGrp and the
 * file readers use. The choices come from the Option or Radio items that follow the group, a data
 * file, the calendar, a module or entry file, or the names in the user's Data folder. The list
 * writers here close the select tag when they succeed; WriteSelect closes it when they return
 * false. Lines of data files are kept in rs.wb.choiceFiles.
 */
#include "server/entry/WbSelect.h"

#include <algorithm>
#include <vector>

#include "platform/fs/Fs.h"
#include "server/entry/EntCalc.h"
#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/Tag.h"
#include "server/entry/WbCalendar.h"
#include "shared/core/CompareText.h"
#include "shared/core/FileUtil.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

// Data files and entry files share this slot, so each reader closes it before it returns.
constexpr int kChoiceSlot = 5;
constexpr int kMaxFieldNo = 20;
const char* const kCRLF = "\r\n";

// The loops that walk on from an item rely on this to stop at the end of the form. Both glCount
// and the size of the table are tested, so a count larger than the table does no harm; index 0 is
// no item.
bool ValidItem(const TRunState& rs, int index) {
    return index >= 1 && index <= rs.glCount && index < static_cast<int>(rs.arForm.size());
}

// Opens a text file of the user for reading on the choice slot.
bool OpenChoiceFile(const std::string& path) {
    std::string msg;
    // A folder or a missing file is turned away before WaitOpen is tried. The message is dropped,
    // as the callers log the path themselves.
    return pfs::IsFile(path) && WaitOpen(kChoiceSlot, 1, path, msg);
}

// The lines of the choice file `path`, read on the first call of the run;
// null when the file cannot be read.
const std::vector<std::string>* ChoiceLines(TRunState& rs, const std::string& path) {
    // A select that is repeated for many records reads its file once. The pointer leads into the
    // map, so it must not be kept longer than the entry. A failed open is not remembered and is
    // tried again on the next call, whereas an empty file is kept as an empty list.
    const auto known = rs.wb.choiceFiles.find(path);
    if (known != rs.wb.choiceFiles.end()) return &known->second;
    if (!OpenChoiceFile(path)) return nullptr;
    TTextFile& f = TextSlot(kChoiceSlot);
    std::vector<std::string> lines;
    for (std::string line; f.ReadLn(line);) lines.push_back(line);
    f.Close();
    return &rs.wb.choiceFiles.emplace(path, std::move(lines)).first->second;
}

}  // namespace

// An index that is no item leaves glSelData as the previous item set it.
void SetSelectedValue(TRunState& rs, int index) {
    if (!ValidItem(rs, index)) return;
    const TArFormData& row = rs.arForm[index];
    std::string& sel = rs.wb.glSelData;
    // A working value goes before the designed default.
    sel = !row[FM_REQ].empty() ? row[FM_REQ] : GetDefaultRadioValue(rs, index);
    if (row[FM_ZOKUSEI] == ATTR_DATA_LIST && !row[FM_REQ].empty()) sel = row[FM_VALUE];
    // Runs last, so an alias is turned into its value whether it came from the request or from the
    // default.
    if (row[FM_ZOKUSEI] == ATTR_ALIAS) ConvINputKanrenAlias(rs, sel);
    LogLine("  選択:" + sel);
}

// The group's own value wins; after it comes the first following radio whose initial column is
// "on". The walk ends at the first item that is not a radio, so an item of another kind between
// two groups keeps them apart.
std::string GetDefaultRadioValue(const TRunState& rs, int index) {
    if (!ValidItem(rs, index)) return std::string();
    const TArFormData& group = rs.arForm[index];
    if (!group[FM_VALUE].empty()) return group[FM_VALUE];
    for (int i = index + 1; ValidItem(rs, i) && KindOf(rs.arForm[i][FM_TYPE]) == KIND_RADIO; ++i) {
        const TArFormData& row = rs.arForm[i];
        // With the font colour attribute the option column holds the choice's value, the same
        // column RadioWrite compares.
        if (row[FM_INIT] == "on") return group[FM_ZOKUSEI] == ATTR_FONT_COLOR ? row[FM_OPTION] : row[FM_VALUE];
    }
    return std::string();
}

// Searches the whole form and not just one group, so when two choices have the same alias the
// lower item number wins. Without the early return an empty value would match the first choice
// that has no alias. A value that is no alias stays as it is.
void ConvINputKanrenAlias(const TRunState& rs, std::string& value) {
    // An empty value names no alias.
    if (value.empty()) return;
    for (int i = 1; ValidItem(rs, i); ++i) {
        const TArFormData& row = rs.arForm[i];
        const TItemKind kind = KindOf(row[FM_TYPE]);
        if ((kind == KIND_OPTION || kind == KIND_RADIO) && row[FM_KANREN] == value) {
            value = row[FM_VALUE];
            LogLine("  ==> " + LogSafeValue(rs, i, value));
            return;
        }
    }
}

// Opens the select, then hands over to the writer for the attribute. With any attribute not named
// here the choices are the Option items behind this one.
bool WriteSelect(TRunState& rs, int index, const std::string& dataName) {
    if (!ValidItem(rs, index)) return false;
    const TArFormData& row = rs.arForm[index];
    LogLine("WriteSelect(" + std::to_string(index) + ")  glSelData:" + rs.wb.glSelData + " ");
    const std::string name = GetNameField(ChangeMotoNumber(rs, index), RecordSuffix(rs), "Select");
    const std::string size = row[FM_INIT].empty() ? std::string() : " Size=\"" + AttrQuote(row[FM_INIT]) + "\"";
    AddData(std::string(kCRLF) + "<Select Name=\"" + name + "\"" + size + ">" + kCRLF);
    const std::string attr = row[FM_ZOKUSEI];
    bool result = true;
    if (attr == ATTR_DATA_FILE || attr == ATTR_ALIAS_FILE) {
        std::string data = dataName;
        if (attr == ATTR_ALIAS_FILE) {
            // This column otherwise gives the field number. WriteSentakuData reads it again as a
            // number, so a file name that is not numeric makes it use field 1.
            data = row[FM_CONT];
            LogLine("  ModuleName(属性:ALIAS(FILE)): " + data);
        }
        result = WriteSentakuData(rs, index, data, KIND_SELECT);
    } else if (attr == ATTR_CALENDAR) {
        result = SelectCalendar(rs, index);
    } else if (attr == ATTR_MODULE || attr == ATTR_ENTRY) {
        result = ModuleSubEntry(rs, index, dataName);
    } else if (attr == ATTR_DATA_LIST) {
        result = DataDirList(rs, index);
    } else {
        // OptionWrite has no result and closes the tag itself, so result stays true here.
        OptionWrite(rs, index, rs.wb.glSelData.empty() ? DisplayValue(rs, index) : rs.wb.glSelData);
    }
    if (!result) AddData("</Select>");
    return result;
}

bool WriteRdGrp(TRunState& rs, int index, const std::string& dataName) {
    if (!ValidItem(rs, index)) return false;
    const TArFormData& row = rs.arForm[index];
    LogLine(".WriteRdGrp (" + std::to_string(index) + ")  glSelData:" + rs.wb.glSelData + " ");
    // Both counters are set anew for each group, before RadioWrite uses them; a column that is no
    // number gives five radios to a line. The data file branch counts its rows on its own.
    rs.wb.radioColumns = StrToIntDef(row[FM_INIT], 5);
    rs.wb.radioCount = 0;
    if (row[FM_ZOKUSEI] == ATTR_DATA_FILE) return WriteSentakuData(rs, index, dataName, KIND_RDGRP);
    return RadioWrite(rs, index, rs.wb.glSelData.empty() ? DisplayValue(rs, index) : rs.wb.glSelData);
}

// Marks each option that equals the selection by value or by alias, so more than one can be
// marked. Hidden options are passed over but do not end the walk.
void OptionWrite(TRunState& rs, int index, const std::string& selIn) {
    LogLine(".OptionWrite " + selIn);
    std::string sel = selIn;
    const bool firstByDefault = ValidItem(rs, index) && rs.arForm[index][FM_INIT] == "on";
    for (int i = index + 1; ValidItem(rs, i) && KindOf(rs.arForm[i][FM_TYPE]) == KIND_OPTION; ++i) {
        const TArFormData& row = rs.arForm[i];
        if (row[FM_HIDE] == "on") continue;
        const std::string& v = row[FM_VALUE];
        const std::string& alias = row[FM_KANREN];
        std::string mark;
        // An empty alias is not compared, so it cannot match an empty selection.
        if (SameChoice(sel, v) || (!alias.empty() && SameChoice(sel, alias))) {
            mark = "Selected";
        } else if (sel.empty() && firstByDefault) {
            mark = "Selected";
            // Stores the option just marked as the selection, so the default is not given again:
            // with A and B and nothing selected, A is marked, sel becomes "A", and B no longer
            // meets the empty test.
            sel = v;
        }
        AddData("<OPTION value=\"" + AttrQuote(v) + "\" " + mark + ">" + v);
    }
    AddData("</Select>");
}

// The radios normally pick a record: the name holds the group's number but no key, and the value
// posted is the key of the record being written. A browser therefore treats the radios of all
// records as one group. Radios with their own value are the exception.
bool RadioWrite(TRunState& rs, int index, const std::string& sel) {
    LogLine(".RadioWrite <= " + sel);
    if (!ValidItem(rs, index)) return false;
    const TArFormData& group = rs.arForm[index];
    const bool useOption = group[FM_ZOKUSEI] == ATTR_FONT_COLOR;
    std::string key = RecordSuffix(rs);
    // Drops the dash of the suffix, so "-0012" posts "0012".
    if (!key.empty() && key[0] == '-') key.erase(0, 1);
    const std::string name = "REC:" + std::to_string(index);
    for (int i = index + 1; ValidItem(rs, i) && KindOf(rs.arForm[i][FM_TYPE]) == KIND_RADIO; ++i) {
        const TArFormData& row = rs.arForm[i];
        if (row[FM_HIDE] == "on") continue;
        // A choice the front program reads (a sort field, AND or OR of the
        // search words) posts the radio's own designed value.
        const bool ownValue = row[FM_ZOKUSEI] == ATTR_SORT1 || row[FM_ZOKUSEI] == ATTR_SORT2 ||
                              group[FM_ZOKUSEI] == ATTR_SEARCH_MODE;
        const std::string v = ownValue ? DesignedValue(rs, i) : useOption ? row[FM_OPTION] : row[FM_VALUE];
        // The initial column counts only when nothing is selected. The comparison is exact here,
        // unlike the SameChoice used for options.
        const std::string mark = v == sel || (sel.empty() && row[FM_INIT] == "on") ? "Checked" : "";
        std::string caption = DesignedValue(rs, i);
        if (!group[FM_OPTION].empty())
            caption = "<font color=\"" + AttrQuote(row[FM_OPTION]) + "\">" + caption + "</font>";
        AddData(std::string(kCRLF) + "<Input type=Radio Name=\"" + name + "\" Value=\"" +
                AttrQuote(ownValue ? v : key) + "\"" + mark + " >" + caption);
        // With five columns and seven radios the break comes after the fifth and two stand on the
        // next line. A column count of 0 is not reached by the rising counter, so it gives no
        // breaks.
        if (++rs.wb.radioCount == rs.wb.radioColumns) {
            AddData("<BR>");
            rs.wb.radioCount = 0;
        }
    }
    return true;
}

// "%NAME" and "$NAME" both look for an item whose relation column is "%NAME", and the first one
// gives its display value. Any other name returns false and leaves value alone.
bool ReplaceVarData(const TRunState& rs, const std::string& name, std::string& value) {
    LogLine(".ReplaceVarData(WbPreview) :" + name);
    std::string key;
    if (!name.empty() && name[0] == '%') key = name;
    else if (!name.empty() && name[0] == '$') key = "%" + name.substr(1);
    else return false;
    for (int i = 1; ValidItem(rs, i); ++i) {
        if (rs.arForm[i][FM_KANREN] == key) {
            value = DisplayValue(rs, i);
            LogLine("  ☆ MATCH ☆ " + LogSafeValue(rs, i, value));
            return true;
        }
    }
    return false;
}

// The file name is settled in steps: the argument, else the selected value, then the value of an
// item it refers to, then the system key. The lines of that file become options or radios. On
// false the caller still has to close a select.
bool WriteSentakuData(TRunState& rs, int index, const std::string& nameIn, TItemKind kind) {
    if (!ValidItem(rs, index)) return false;
    const TArFormData& row = rs.arForm[index];
    LogLine(".WriteSentakuData  moduleName " + row[FM_TYPE]);
    std::string name = nameIn;
    if (name.empty()) {
        name = rs.wb.glSelData;
        LogLine("modulename <= glSeldata");
    }
    std::string value;
    // Comes before the test for "$KEY", so an item with the relation "%KEY" takes the place of the
    // system key.
    if (ReplaceVarData(rs, name, value)) name = value;
    if (name == "$KEY") {
        name = rs.sys_key;
        // The system key becomes a file name, so only digits are accepted.
        if (!AllDigits(name)) {
            LogLine("  不正なキー(Datafile属性 ):" + name);
            return false;
        }
    }
    const std::string path = rs.dataDir + "/" + name + ".dat";
    // The name can come from a form value. One with folder parts would lead out of the Data
    // folder, so nothing is opened before this check.
    if (!pfs::IsBareName(name)) {
        LogLine("  不正なファイル名(Datafile属性 ):" + name);
        return false;
    }
    const std::vector<std::string>* lines = ChoiceLines(rs, path);
    if (lines == nullptr) {
        LogLine("  Not Found(Datafile属性 )" + path);
        return false;
    }
    // "#AUTO" means the second field; an empty or non-numeric column means the first.
    const int n = row[FM_CONT] == "#AUTO" ? 2 : StrToIntDef(row[FM_CONT], 1);
    const bool radio = kind == KIND_RDGRP;
    const bool tableLess = rs.list.tableLess;
    int perRow = 5;
    if (radio) {
        if (!tableLess) AddData("<table><TBODY><tr>");
        perRow = StrToIntDef(row[FM_INIT], 5);
    }
    int count = 0;
    // Needed because in a single-choice list with several marked options the browser would take
    // the last.
    bool marked = false;
    // Each line is copied on purpose: GetToken cuts pieces off it, and the stored lines must stay
    // whole for the next select that uses the file.
    for (std::string line : *lines) {
        if (n > kMaxFieldNo || n <= 0) {
            AddHtmlLine("不正な FieldNo ");
            return false;
        }
        // Drops the n - 1 fields in front: with n = 2 the line "red", tab, "apple.gif" loses "red"
        // and offers "apple.gif".
        for (int k = 1; k < n; ++k) GetToken("\t", line);
        const std::string v = GetToken("\t", line);
        // Only the first matching choice is marked.
        const bool mark = !marked && (SameChoice(row[FM_REQ], v) || v.empty() || SameChoice(rs.wb.glSelData, v));
        marked = marked || mark;
        ++count;
        // A data file can be a record file that visitors fill: its choices
        // are text, escaped in the caption and in the value alike.
        const std::string text = EscapeHtml(v);
        if (radio) {
            AddData("<td><Input type=Radio Name=\"Radio:" + std::to_string(index) + "\" Value=\"" + text + "\"" +
                    (mark ? " CHECKED" : "") + ">" + text + kCRLF + "</TD>");
            // Starts a new row after perRow choices; seven choices with five to a row give rows of
            // five and two.
            if (count == perRow) {
                AddData(tableLess ? "<br>" : "</tr><tr>");
                count = 0;
            }
        } else {
            // Without a value attribute the browser posts the option's text.
            AddData(std::string("<Option") + (mark ? " SELECTED" : "") + ">" + text + kCRLF);
        }
    }
    if (radio) AddData(tableLess ? "<br>" : "</tr></TBODY></table>");
    else AddData("</SELECT>");
    return true;
}

// Offers the Option lines of another form's ".ent" file as choices. The folder is the module
// folder for the module attribute and rs.entryDir otherwise.
bool ModuleSubEntry(TRunState& rs, int index, const std::string& name) {
    LogLine(".ModuleSubEntry");
    if (!ValidItem(rs, index)) return false;
    const TArFormData& row = rs.arForm[index];
    const std::string folder = row[FM_ZOKUSEI] == ATTR_MODULE ? GetModuleDir(rs, std::string()) : rs.entryDir;
    LogLine(" Dir:" + folder + "    Temp:" + name);
    const std::string path = folder + "/" + name + ".ent";
    // The name is checked first, so one with folder parts is reported as not found without an
    // open.
    if (!pfs::IsBareName(name) || !OpenChoiceFile(path)) {
        // The page names the file only; the full path goes to the log.
        AddHtmlLine("<Font color=red><b>★  Not Found(Module or Entry属性 )</b></Font>" +
                    EscapeHtml(name + ".ent"));
        LogLine("★  Not Found(Module or Entry属性 )" + path);
        return false;
    }
    TTextFile& f = TextSlot(kChoiceSlot);
    std::string line;
    while (f.ReadLn(line)) {
        // Each GetToken takes one field off the line, so the unused fields must be read as well,
        // and in this order. A line with 3, Option, an empty field, Red and on gives v "Red" and
        // initial "on".
        GetToken("\t", line);  // the item number
        const std::string kind = GetToken("\t", line);
        GetToken("\t", line);  // column 3
        const std::string v = GetToken("\t", line);
        const std::string initial = GetToken("\t", line);
        if (v.empty()) continue;
        if (!initial.empty()) LogLine("initSel:" + initial);
        // The initial mark of the file counts only while the item has no working value.
        const bool mark = SameChoice(row[FM_REQ], v) || (row[FM_REQ].empty() && initial == "on");
        if (KindOf(kind) == KIND_OPTION) AddData(std::string("<Option") + (mark ? " SELECTED" : "") + ">" + v + kCRLF);
    }
    AddData("</SELECT>");
    // Frees the slot, which the data file choices also read through.
    f.Close();
    return true;
}

// Offers the names of the files in the user's Data folder, without their extensions, as choices.
bool DataDirList(TRunState& rs, int index) {
    if (!ValidItem(rs, index)) return false;
    const TArFormData& row = rs.arForm[index];
    const std::string folder = UserFolder(rs.ROOT + "/User", rs.user) + "/Data";
    LogLine(".DataDirList");
    LogLine(" ディレクトリリスト属性 " + folder);
    std::vector<std::string> files;
    std::string message;
    if (!DisplayEntryList(folder, files, message)) {
        // The page names the folder only; the full path goes to the log.
        LogLine(message);
        // Has to follow the log call, because it shortens the path within the same message.
        ReplaceAll(folder, pfs::BaseName(folder), message);
        AddHtmlLine(message);
        return false;
    }
    for (const std::string& file : files) {
        std::string base = file;
        const std::size_t dot = base.find('.');
        // Cuts at the first dot, so "shop.old.dat" is offered as "shop".
        if (dot != std::string::npos) base.erase(dot);
        // Either the working value or the selected value can mark a name.
        const bool mark = SameChoice(row[FM_REQ], base) || SameChoice(rs.wb.glSelData, base);
        AddData(std::string("<Option") + (mark ? " SELECTED" : "") + ">" + base + kCRLF);
    }
    AddData("</SELECT>");
    return true;
}

}  // namespace quillet
