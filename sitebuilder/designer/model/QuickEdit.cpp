/*
 * Turns entry items, system button entries, layout files and data columns into rows of label,
 * input and button lists, and edits those rows in place. Column 12 ties a row to its source: an
 * item number, which ShiftAfterDelete keeps current, or a line number in a system entry. Linkage
 * lists refer to buttons by that number until AdjustButtonLinks replaces the numbers with names,
 * so it has to run after ReflectButtonPatterns has appended its rows. GenerateByLayout and
 * SetInputToEntry replace the label and input lists, setting each label beside its input on a
 * grid.
 */
#include "sitebuilder/designer/model/QuickEdit.h"

#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/EntryLines.h"
#include "shared/core/EntryRead.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace {

// Item columns of list columns 1..11 (the attribute, column 5, is the
// display text of item column 7).
constexpr int kItemColumn[12] = {0, FM_OPTION, FM_VALUE, 5, FM_CONT, 7, FM_KANREN, 12, 13, 14, 8, 9};

std::string DisplayName(const char* keyword) {
    int code = 0;
    std::string display;
    GetTypeName(keyword, code, display);
    return display;
}

// A "Label" row at (row, column).
TQuickRow LabelRow(const std::string& text, int row, int column) {
    TQuickRow r;
    r.caption = DisplayName("Label");
    r.col[2] = text;
    r.col[10] = std::to_string(row);
    r.col[11] = std::to_string(column);
    return r;
}

// A "Text" row of data file 1 at (row, column) bound to `name` ("%name").
TQuickRow TextRow(const std::string& name, int row, int column) {
    TQuickRow r;
    r.caption = DisplayName("Text");
    r.col[9] = "1";
    if (!name.empty()) r.col[6] = "%" + name;
    r.col[10] = std::to_string(row);
    r.col[11] = std::to_string(column);
    return r;
}

// Pairs placed `columns` to a row: the cursor moves on by two columns and
// to the next row's first column when it passes 2 x columns.
struct TCursor {
    int row = 1, column = 1;
    // With two pairs to a row the column goes 1, 3, and then 5 passes the limit of 4, so the next
    // pair starts at column 1 of the next row. The step is two because the input of a pair sits
    // one column right of its label.
    void Next(int columns) {
        column += 2;
        if (column > 2 * columns) {
            ++row;
            column = 1;
        }
    }
};

// At most `count` TAB fields; the last keeps the rest, missing ones empty.
std::vector<std::string> TabFields(const std::string& line, std::size_t count) {
    std::vector<std::string> f;
    std::size_t start = 0;
    // The loop stops one field short of `count`, so further tabs stay inside the last field: four
    // parts read with count 3 give the first, the second, and the third and fourth still joined by
    // their tab.
    while (f.size() + 1 < count) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) break;
        f.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    f.push_back(line.substr(start));
    // Pads to exactly `count` fields, so callers can index fixed positions even for a short or
    // empty line.
    f.resize(count);
    return f;
}

}  // namespace

TQuickRow ItemToQuickRow(const TArFormData& item, int ix) {
    TQuickRow r;
    int code = 0;
    GetTypeName(item[FM_TYPE], code, r.caption);
    for (int k = 1; k <= 11; ++k) r.col[k] = item[kItemColumn[k]];
    // Overwrites the raw attribute that the loop has just copied. The lookup needs the type code
    // delivered by GetTypeName above.
    r.col[5] = GetZokuseiName(code, item[7]);
    r.col[12] = std::to_string(ix);
    return r;
}

int QuickListOf(const TArFormData& item) {
    switch (KindOf(item[FM_TYPE])) {
        case KIND_LABEL: return 0;
        // An image with an empty relation goes to the labels: position 0 is valid in an empty
        // string, and the comparison with "%" is simply unequal.
        case KIND_IMAGE: return item[FM_KANREN].compare(0, 1, "%") == 0 ? 1 : 0;
        case KIND_TEXT:
        case KIND_MEMO:
        case KIND_CHECK:
        case KIND_RDGRP:
        case KIND_RADIO:
        case KIND_SELECT:
        case KIND_OPTION:
        case KIND_OUTPUT: return 1;
        case KIND_SUBMIT:
        case KIND_PATTERN: return 2;
        case KIND_MODULE:
        case KIND_SYSTEM:
        case KIND_LABELTX:
        case KIND_PASSWORD:
        case KIND_NONE: return -1;
    }
    return -1;
}

void SortIntoQuickLists(const TArForm& items, int count, TQuickList (&lists)[3]) {
    for (TQuickList& l : lists) l.clear();
    // Item rows start at 1, and the second test keeps a `count` larger than the table from reading
    // past its end.
    for (int k = 1; k <= count && k < static_cast<int>(items.size()); ++k) {
        const int list = QuickListOf(items[k]);
        if (list >= 0) lists[list].push_back(ItemToQuickRow(items[k], k));
    }
}

void ShiftAfterDelete(TQuickList (&lists)[3], int deleted, int& editing) {
    for (TQuickList& l : lists) {
        for (TQuickRow& r : l) {
            int ix = 0;
            // After item 3 is deleted, "5" becomes "4" and "2" stays. A row still numbered 3 is
            // neither changed nor removed here, and a column 12 that is no number is passed over.
            if (!r.fromSys && TryStrToInt(r.col[12], ix) && ix > deleted) r.col[12] = std::to_string(ix - 1);
        }
    }
    if (editing == deleted)
        editing = 0;
    else if (editing > deleted)
        --editing;
}

bool MoveQuickRow(TQuickList& list, int& index, bool up) {
    const int to = up ? index - 1 : index + 1;
    if (index < 0 || index >= static_cast<int>(list.size()) || to < 0 || to >= static_cast<int>(list.size()))
        return false;
    std::swap(list[index], list[to]);
    index = to;
    return true;
}

std::string FileNumberText(const bool (&pressed)[3]) {
    std::string text;
    for (int k = 0; k < 3; ++k)
        if (pressed[k]) text += std::to_string(k + 1) + ";";
    return text.empty() ? "1" : text;
}

TItemKind KindOfDisplay(const std::string& display) {
    std::string keyword;
    GetTypeFromName(display, keyword);
    return KindOf(keyword);
}

void KindLengthDefaults(const std::string& kind, std::string& length, std::string& max) {
    const TItemKind k = KindOfDisplay(kind);
    // One empty box resets both: length "10" with an empty max becomes "6" and "40".
    if (k == KIND_MEMO && (length.empty() || max.empty())) {
        length = "6";
        max = "40";
    } else if (k == KIND_IMAGE && (length.empty() || max.empty())) {
        length = max = "30";
    }
}

std::string ListColorText(const std::string& head, const std::string& odd, const std::string& even) {
    const std::string* colors[3] = {&head, &odd, &even};
    std::string text;
    // The number is the colour's position, not a running count: without an odd colour the text is
    // "0=red;2=blue;".
    for (int k = 0; k < 3; ++k)
        if (!colors[k]->empty()) text += std::to_string(k) + "=" + *colors[k] + ";";
    return text;
}

std::string JoinDatabaseDir(const std::string& server, const std::string& database) {
    return server.empty() ? database : server + ":" + database;
}

void SplitDatabaseDir(const std::string& dir, std::string& server, std::string& database) {
    server.clear();
    database = dir;
    const std::size_t colon = dir.find(':');
    // "host:/data/a.fdb" splits into "host" and "/data/a.fdb", while "/data/a:b.fdb" stays whole
    // as the database.
    if (!dir.empty() && dir[0] != '/' && colon != std::string::npos) {
        server = dir.substr(0, colon);
        database = dir.substr(colon + 1);
    }
}

// ---- Button patterns ------------------------------------------------------------

std::string SysButtonKoushin(int choice) {
    static const char* const names[] = {"", "BtTouroku", "BtKoushin", "BtUpdate"};
    // A choice outside 1 to 3 gives an empty name, which ReflectButtonPatterns takes as a group to
    // skip.
    return choice > 0 && choice < 4 ? names[choice] : "";
}

bool ReadSysUserEntry(const std::string& name, TArForm& scratch, int& count, std::string& message) {
    count = 0;
    const std::string path = GetEntryFileName("Sys", name, ".ent");
    if (path.empty() || !pfs::IsFile(path)) {
        message = "Not Found " + path;
        return false;
    }
    std::string data;
    if (!pfs::ReadFile(path, data)) {
        message = "Not Found : " + path;
        return false;
    }
    if (scratch.size() < static_cast<std::size_t>(kFormRows)) scratch.resize(kFormRows);
    for (const std::string& line : SplitLines(data)) {
        if (IsGnumLine(line)) break;
        if (line.empty()) continue;
        // ReflectButtonPatterns reuses one table for several entries, so the row is cleared first
        // to keep fields of the former entry from showing through.
        scratch[count + 1] = TArFormData{};
        // A line that cannot be extracted ends the read without an error: the rows before it are
        // kept and the result is still true.
        if (!ExtractFormData(scratch, count + 1, line)) break;
        ++count;
    }
    return true;
}

void ReflectButtonPatterns(const TButtonPatterns& choice, TQuickList& buttons, std::string& status) {
    static const char* const dataNames[] = {"", "BtIchiran", "BtOutEdit"};
    static const char* const searchNames[] = {"", "BtKensaku", "BtKensaku2", "BtSort"};
    auto pick = [](const char* const* names, int n, int choice) -> std::string {
        return choice > 0 && choice < n ? names[choice] : "";
    };
    const std::string groups[4] = {SysButtonKoushin(choice.koushin), pick(dataNames, 3, choice.dataHyouji),
                                   choice.mail == 1 ? "BtMail" : "", pick(searchNames, 4, choice.kensaku)};
    if (!choice.tsuika) buttons.clear();
    status.clear();
    TArForm scratch;
    std::size_t mailStart = 0, mailEnd = 0;
    for (int g = 0; g < 4; ++g) {
        if (groups[g].empty()) continue;
        int count = 0;
        std::string message;
        const bool read = ReadSysUserEntry(groups[g], scratch, count, message);
        // The remaining groups are still read after a failure, so a later failure replaces an
        // earlier message.
        if (!read && g != 2) status = message;
        if (g == 2) mailStart = buttons.size();
        for (int k = 1; k <= count; ++k) {
            buttons.push_back(ItemToQuickRow(scratch[k], k));
            buttons.back().fromSys = true;
        }
        if (g == 2) mailEnd = buttons.size();
    }
    // The marks are equal when no mail group was chosen, its read failed or its entry held no
    // rows; no link is added then.
    if (mailEnd <= mailStart) return;
    const std::string& relation = buttons[mailStart].col[6];
    const std::string mailName = relation.empty() ? "" : relation.substr(1);
    // Runs over the whole list, so rows kept by `tsuika` and rows added after the mail group are
    // linked too. With the relation "%Send", a linkage of "2" becomes "2;Send" and an empty one
    // becomes "Send".
    for (TQuickRow& r : buttons) {
        if (r.col[5] != "登録") continue;
        r.col[1] += (r.col[1].empty() ? "" : ";") + mailName;
    }
}

void AdjustButtonLinks(TQuickList& buttons) {
    // This pass must come first: the next one writes generated names into column 6 and would
    // overwrite a value not yet moved to column 4.
    for (TQuickRow& r : buttons) {
        if (!r.col[6].empty() && r.col[6].find('%') == std::string::npos && r.col[4].empty()) {
            r.col[4] = r.col[6];
            r.col[6].clear();
        }
    }
    for (TQuickRow& r : buttons) {
        if (r.col[1].empty()) continue;
        std::string rest = r.col[1], joined;
        bool first = true;
        while (!rest.empty()) {
            std::string part = GetToken(";", rest);
            if (part.empty()) break;
            int n = 0;
            // Example: for the linkage "2;Foo", a row at position 1 with "2" in column 12 and the
            // attribute "項目セット" gets the relation "%Set1", and the linkage becomes "Set1;Foo".
            if (AllDigits(part) && TryStrToInt(part, n) && n != 0) {
                for (std::size_t j = 0; j < buttons.size(); ++j) {
                    int ix = 0;
                    // The match is on column 12, not on the list position. Rows from different
                    // system entries can share a number, and the first one in the list is taken.
                    if (!TryStrToInt(buttons[j].col[12], ix) || ix != n) continue;
                    const std::string& attr = buttons[j].col[5];
                    std::string name = "Etc";
                    if (attr == "画面消去")
                        name = "Erase";
                    else if (attr == "メール転送")
                        name = "Mail";
                    else if (attr == "項目セット")
                        name = "Set" + std::to_string(j);
                    buttons[j].col[6] = "%" + name;
                    part = name;
                    break;
                }
            }
            joined += (first ? "" : ";") + part;
            first = false;
        }
        r.col[1] = joined;
    }
}

// ---- Generated label and input rows ------------------------------------------------

bool GenerateByLayout(const std::string& file, int columns, TQuickList& labels, TQuickList& inputs,
                      TDbBoxes& db, std::string& message) {
    std::string data;
    if (!pfs::ReadFile(file, data)) {
        message = "Cannot READ  " + file;
        return false;
    }
    labels.clear();
    inputs.clear();
    TCursor at;
    bool first = true;
    for (const std::string& line : SplitLines(data)) {
        if (!line.empty() && line[0] == '#') {
            const std::vector<std::string> f = TabFields(line, 3);
            if (f[1] == "SERVER")
                db.server = f[2];
            else if (f[1] == "DATABASE")
                db.database = f[2];
            else if (f[1] == "USER")
                db.user = f[2];
            else if (f[1] == "TABLE")
                db.table = f[2];
            else if (f[1] == "PASS") {
                std::string plain, err;
                if (!sec::IsProtected(f[2]))
                    db.password = f[2];
                else if (sec::UnprotectText(f[2], plain, err))
                    db.password = plain;
            }
            continue;
        }
        const std::vector<std::string> f = TabFields(line, 9);
        if (f[1] != "on") continue;
        labels.push_back(LabelRow(f[6], at.row, at.column));
        TQuickRow input = TextRow(f[2], at.row, at.column + 1);
        input.col[3] = f[4] == "0" ? "8" : f[5];
        inputs.push_back(input);
        at.Next(columns);
        // The first pair takes no place on the grid: the cursor goes back to the start, and the
        // pair's position is set to 0 below. With two pairs to a row, the labels of the next three
        // "on" lines stand at row 1 column 1, row 1 column 3 and row 2 column 1.
        if (first) at = TCursor{};
        first = false;
    }
    if (!labels.empty()) labels[0].col[10] = labels[0].col[11] = "0";
    if (!inputs.empty()) {
        inputs[0].col[3] = "7";
        inputs[0].col[10] = inputs[0].col[11] = "0";
    }
    message = "設定読込完了 :" + file;
    return true;
}

std::vector<bool> SetInputToEntry(const std::vector<TDataColumn>& data, bool serial, int columns,
                                  TQuickList& labels, TQuickList& inputs) {
    labels.clear();
    inputs.clear();
    std::vector<bool> leftOut(data.size(), false);
    TCursor at;
    if (serial) {
        labels.push_back(LabelRow("No", 1, 1));
        TQuickRow no = TextRow("No", 1, 2);
        no.col[1] = "#AUTO";
        no.col[3] = "6";
        inputs.push_back(no);
        // The number pair has row 1 to itself, so the data pairs start on row 2 whatever `columns`
        // is.
        at.row = 2;
    }
    for (std::size_t k = 0; k < data.size(); ++k) {
        if (!data[k].checked) {
            leftOut[k] = true;
            continue;
        }
        labels.push_back(LabelRow(data[k].name, at.row, at.column));
        inputs.push_back(TextRow(data[k].name, at.row, at.column + 1));
        at.Next(columns);
    }
    return leftOut;
}

bool SetGamenKoumoku(TQuickList& labels, TQuickList& inputs) {
    for (TQuickRow& r : labels) {
        if (r.col[2] != "パス") continue;
        // This change to the label stays even when no image input is found and the result is
        // false; the return value speaks only for the inputs.
        r.col[6] = "FLD_PATH";
        break;
    }
    for (TQuickRow& r : inputs) {
        if (r.col[6] != "%FLD_IMAGE") continue;
        r.caption = "画像";
        r.col[1] = "FLD_PATH";
        return true;
    }
    return false;
}

// ---- The model management entry ---------------------------------------------------

bool MakeMailKanriEntry(const std::string& user, const std::string& name,
                        const std::function<bool(const std::string& question)>& confirm,
                        const std::function<void(const std::string&)>& log, std::string& message) {
    if (name.empty()) {
        message = "管理用エントリ名称が指定されていません";
        return false;
    }
    std::string err;
    if (!pfs::IsBareName(name, &err)) {
        message = "管理用エントリ名称が正しくありません : " + err;
        return false;
    }
    static const char* const extensions[] = {".ent", ".ext", ".ess"};
    std::string from[3], to[3];
    bool exists = false;
    // The targets are all resolved and tested before the first copy, so a missing target or a
    // refusal leaves the existing files as they were.
    for (int k = 0; k < 3; ++k) {
        from[k] = GetEntryFileName("Demo", "NinshouDT", extensions[k]);
        to[k] = GetEntryFileName(user, name, extensions[k]);
        if (to[k].empty()) {
            message = "管理用エントリの保存先がありません [" + user + " / " + name + "]";
            return false;
        }
        exists = exists || pfs::Exists(to[k]);
    }
    // An empty `confirm` counts as a refusal when a target exists; when none exists, the question
    // is not asked.
    if (exists && !(confirm && confirm("エントリ " + name + " は既にあります。置き換えますか？"))) {
        message = "管理用エントリ作成を中止しました";
        return false;
    }
    bool failed = false;
    for (int k = 0; k < 3; ++k) {
        if (log) {
            log("From:" + from[k]);
            log("==> :" + to[k]);
        }
        // A failure does not end the loop: the remaining files are still tried and finished copies
        // are not undone. The message ends up naming the last source that failed.
        if (from[k].empty() || !pfs::CopyFile(from[k], to[k])) {
            message = "コピー失敗 " + from[k];
            failed = true;
        }
    }
    if (failed) return false;
    message = "管理用エントリ作成完了 [" + user + " / " + name + "]";
    return true;
}
