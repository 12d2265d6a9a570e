/*
 * Turns an outside file into numbered source columns and lets them be arranged into a target list.
 * ReadDataFile chooses by extension, TryRead or BunsekiExcel fills ListField, and Zenken and Right
 * copy items from it into ListGenerate, which the editing commands and SaveList and LoadList work
 * on. Each source item starts with its column number; SetTensouHairetsu reads that number back, so
 * edited items have to keep it. Selections are indexes with -1 for none, checked against the list
 * before they are used.
 */
#include "datamanager/Bunseki.h"

#include <cstdio>

#include "platform/fs/Fs.h"
#include "platform/xls/Xls.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"

namespace tolvane {
namespace {

std::string Item(int number, const std::string& text) {
    // Two digits are a minimum: 7 gives "07 ", 123 gives "123 ". The longest int with its blank
    // and terminator takes 13 bytes, so the buffer holds every number.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d ", number);
    return buf + text;
}

std::string LowerAscii(std::string s) {
    // Works byte by byte, so the second byte of a Shift_JIS character can change too; the result
    // serves for comparing an extension, not as a path.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string FileNameOf(const std::string& path) {
    // "/" and "." lie below 0x40, where no second byte of a Shift_JIS character falls, so a byte
    // search cannot cut a character in half.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void BlankControlChars(const std::string& text, std::string& result) {
    result = text;
    for (char& c : result)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
}

void ReplaceSepByBlank(const std::string& text, const std::string& separator, std::string& result) {
    result.clear();
    // An empty separator would be found at pos again and again without moving on, and the loop
    // below would never end.
    if (separator.empty()) {
        result = text;
        return;
    }
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(separator, pos);
        if (hit == std::string::npos) break;
        result += text.substr(pos, hit - pos) + " ";
        pos = hit + separator.size();
    }
    result += text.substr(pos);
}

void SplitCsvLine(int kind, const std::string& line, std::vector<std::string>& list) {
    const std::string sep = kind == kKindComma || kind == kKindCsv ? "," : "\t";
    list.clear();
    std::string rest = line;
    // Ends when GetToken has used up the rest, so an empty line gives an empty list.
    int n = 0;
    while (!rest.empty()) list.push_back(Item(++n, GetToken(sep, rest)));
}

const std::string& TExcelCellTable::Cell(int y, int x) const {
    // Static, because the function returns a reference that must outlive the call. Row 0 and
    // column 0 count as outside, like rows the analysis never reached.
    static const std::string kEmpty;
    if (y < 1 || y >= static_cast<int>(rows.size()) || x < 1 || x > kExcelColumns) return kEmpty;
    return rows[y][x];
}

std::string DataNameOfFile(const std::string& path) {
    const std::string name = FileNameOf(path);
    // The first dot counts here, unlike in ReadDataFile, which takes the last: "a.b.csv" has the
    // data name "a" but the extension ".csv".
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string DataFileOfName(const std::string& dataDir, const std::string& dataName) {
    const std::string name = dataName.find('.') == std::string::npos ? dataName + ".dat" : dataName;
    return dataDir + "/" + name;
}

bool TImportModel::TryRead(const std::string& path, const std::string& extension,
                           std::string& message, std::string& box) {
    Log(".TryRead:" + path);
    // Compared as given, so the caller has to pass the extension in lower case.
    if (extension == ".xls") return BunsekiExcel(path, message, box);
    if (pxls::IsXlsxName(path)) {
        message = "Excel 2007 以降の形式 (.xlsx) は読めません。Excel 97-2003 形式 (.xls) で保存してください : " + path;
        box = message;
        return false;
    }
    TTextFile in;
    std::string err;
    std::string line;
    if (!WaitOpen(in, 1, path, err)) {
        message = "Error Cannot Read :" + path;
        return false;
    }
    in.ReadLn(line);
    in.Close();
    // Reset first, so the quote mark of an earlier file does not make Zenken strip this one.
    CkInnyoufu = false;
    // TAB wins when a line holds both separators. A line with neither leaves RadioImport as it
    // was, and the split below follows that earlier kind.
    if (line.find('\t') != std::string::npos) {
        RadioImport = kKindTab;
    } else if (line.find(',') != std::string::npos) {
        if (line.find('"') == std::string::npos) {
            RadioImport = kKindComma;
        } else {
            RadioImport = kKindCsv;
            CkInnyoufu = true;
        }
    }
    SplitCsvLine(RadioImport, line, ListField);
    return true;
}

bool TImportModel::BunsekiExcel(const std::string& path, std::string& message, std::string& box) {
    if (!pfs::Exists(path)) {
        box = path + " が見つかりません";
        message = box;
        return false;
    }
    ListField.clear();
    // A fresh table puts maxColumn and maxRow back to 1; both would otherwise only grow from the
    // previous workbook.
    cells = TExcelCellTable();
    pxls::TWorkbook book;
    if (!book.Open(path, message)) {
        box = message;
        Log(" ERROR(EXCEL) " + message);
        return false;
    }
    int empties = 0;
    for (int y = 1; y <= rowLimit; ++y) {
        cells.rows.resize(y + 1);
        bool empty = true;
        for (int x = 1; x <= kExcelColumns; ++x) {
            std::string text, why;
            bool substituted = false;
            // An unreadable cell ends its row, not the analysis: the cells to its right stay empty
            // and the next row is read.
            if (!book.CellText(y, x, text, substituted, why)) {
                char buf[48];
                std::snprintf(buf, sizeof buf, " Error x:%d y:%d ", x, y);
                Log(buf + why);
                break;
            }
            if (substituted) Log(" 〓 x:" + std::to_string(x) + " y:" + std::to_string(y));
            BlankControlChars(text, cells.rows[y][x]);
            char buf[64];
            std::snprintf(buf, sizeof buf, "分析実行中．．[x:%d y:%d]", x, y);
            message = buf;
            Status(1, message);
            // Window handlers may run here while the list and the table are only partly filled.
            Pump();
            if (!cells.rows[y][x].empty()) {
                empty = false;
                if (cells.maxColumn < x) cells.maxColumn = x;
                if (cells.maxRow < y) cells.maxRow = y;
            }
        }
        if (empty) {
            // With data in row 4 and rows 5 to 8 empty, the loop stops at row 8 and maxRow stays
            // 4; any filled row starts the count again.
            if (++empties > 3) break;
        } else {
            empties = 0;
        }
        // Taken while maxColumn still describes row 1 alone, as later rows may widen it. Gaps keep
        // their number: columns 1 and 3 filled give "01 A", "02 ", "03 C".
        if (y == 1)
            for (int x = 1; x <= cells.maxColumn; ++x) ListField.push_back(Item(x, cells.rows[1][x]));
    }
    // Drops the last progress text, so success returns an empty message.
    message.clear();
    return true;
}

bool TImportModel::ReadDataFile(const std::string& path, std::string& box) {
    Log("ReadDataFile");
    if (path.empty()) {
        RadioImport = kKindNone;
        return false;
    }
    std::string ext = LowerAscii(FileNameOf(path));
    const std::size_t dot = ext.rfind('.');
    ext = dot == std::string::npos ? std::string() : ext.substr(dot);
    if (ext == ".xls") RadioImport = kKindExcel;
    if (!pfs::Exists(path)) return false;
    Status(0, "分析実行中... ");
    Pump();
    std::string message;
    if (!TryRead(path, ext, message, box)) Status(0, message);
    Log(" end tryread");
    labelVisible = true;
    Status(0, "分析完了");
    return true;
}

void TImportModel::Zenken() {
    ListGenerate.clear();
    for (const std::string& item : ListField) {
        std::string text = item;
        // Quotes go from the whole item: 02 "b" becomes 02 b.
        if (CkInnyoufu) {
            std::string bare;
            for (char c : text)
                if (c != '"') bare += c;
            text = bare;
        }
        ListGenerate.push_back(text);
    }
    selGenerate = -1;
    importVisible = true;
}

bool TImportModel::Right() {
    if (selField < 0 || selField >= static_cast<int>(ListField.size())) return false;
    ListGenerate.push_back(ListField[selField]);
    // Another call does nothing until a source item is chosen again; choosing the same one twice
    // is allowed.
    selField = -1;
    importVisible = true;
    return true;
}

void TImportModel::Modify(const std::string& text) {
    if (selGenerate < 0 || selGenerate >= static_cast<int>(ListGenerate.size())) return;
    ListGenerate[selGenerate] = text;
}

void TImportModel::Up() {
    if (selGenerate < 1 || selGenerate >= static_cast<int>(ListGenerate.size())) return;
    std::swap(ListGenerate[selGenerate], ListGenerate[selGenerate - 1]);
    // The selection follows the moved item, so repeated calls carry it further up.
    --selGenerate;
}

void TImportModel::Down() {
    if (selGenerate < 0 || selGenerate + 1 >= static_cast<int>(ListGenerate.size())) return;
    std::swap(ListGenerate[selGenerate], ListGenerate[selGenerate + 1]);
    ++selGenerate;
}

void TImportModel::Delete() {
    if (selGenerate < 0 || selGenerate >= static_cast<int>(ListGenerate.size())) return;
    ListGenerate.erase(ListGenerate.begin() + selGenerate);
    selGenerate = -1;
}

void TImportModel::Clear() {
    ListGenerate.clear();
    selGenerate = -1;
}

bool TImportModel::SaveList(const std::string& dataDir, const std::string& dataName,
                            std::string& text) {
    const std::string path = dataDir + "/" + dataName + ".mst";
    std::string err;
    TTextFile out;
    // The tests stand before WaitOpen so that a refused folder or name never opens a file for
    // writing.
    bool ok = !dataDir.empty() && pfs::IsBareName(dataName) && WaitOpen(out, 2, path, err);
    for (const std::string& item : ListGenerate) ok = ok && out.WriteLn(item);
    // Close stands on the left so that it runs even after a failed write, and its own result
    // counts too.
    ok = out.Close() && ok;
    text = (ok ? "保存完了 " : "保存失敗 ") + path;
    return ok;
}

bool TImportModel::LoadList(const std::string& dataDir, const std::string& dataName,
                            std::string& text) {
    const std::string path = dataDir + "/" + dataName + ".mst";
    std::string err, line;
    TTextFile in;
    if (dataDir.empty() || !pfs::IsBareName(dataName) || !WaitOpen(in, 1, path, err)) {
        text = "読込失敗 " + path;
        return false;
    }
    // Cleared only once the file is open, so a failed load keeps the present target list.
    ListGenerate.clear();
    selGenerate = -1;
    while (in.ReadLn(line)) ListGenerate.push_back(line);
    in.Close();
    text = "読込完了 " + path;
    importVisible = true;
    kindVisible = true;
    return true;
}

bool SetTensouHairetsu(const std::vector<std::string>& list, std::vector<int>& arTensou) {
    arTensou.clear();
    for (const std::string& item : list) {
        const std::string trimmed = JTrim(item);
        // "03 Name" gives 3. An item without a number gives 0 but keeps its place, so positions in
        // arTensou match those in the list.
        arTensou.push_back(StrToIntDef(trimmed.substr(0, trimmed.find(' ')), 0));
    }
    return !arTensou.empty();
}

namespace {
std::string TrimLeftBlanks(const std::string& text) {
    // Control characters count as blanks too. The cast keeps Shift_JIS bytes from 0x80 up from
    // looking negative, and so blank, where char is signed.
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    return text.substr(i);
}
}  // namespace

void ConvBRLine(const std::string& text, std::string& result) {
    std::string rest = text;
    for (const char* variant : {"<Br>", "<br>", "<bR>"}) ReplaceAll(variant, "<BR>", rest);
    result.clear();
    // Each pass cuts off one part with its 3-byte mark: "a#$% b" gives "a", CR LF, "b". The last
    // part gets no line break.
    for (std::size_t at; (at = rest.find("#$%")) != std::string::npos; rest.erase(0, at + 3))
        result += TrimLeftBlanks(rest.substr(0, at)) + "\r\n";
    result += TrimLeftBlanks(rest);
}

void StripQuotes(std::string& text) {
    // A lone quote gives an empty text.
    if (!text.empty() && text[0] == '"') text = text.size() >= 2 ? text.substr(1, text.size() - 2) : "";
}

}  // namespace tolvane
