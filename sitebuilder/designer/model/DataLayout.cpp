/*
 * Turns a delimited text file into an entry's data file and, on request, its XML companions.
 * DropInFile picks the delimiter, takes the columns from the first line and keeps the other lines
 * unsplit. CreateData later splits those lines again with the same delimiter and matches fields to
 * columns by position, so `delimiter`, `columns` and `records` belong together and columns must
 * not be reordered on their own. The column list functions carry just the names to and from disk,
 * not the check marks.
 */
#include "sitebuilder/designer/model/DataLayout.h"

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryLines.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuXML.h"

namespace {

constexpr const char* kBadFile = "ファイル名（拡張子）が不適当です ";

// The extension is returned with its dot, and just ASCII letters are lowered: "Data.CSV" gives
// ".csv", a name without a dot gives an empty string.
std::string LowerExt(const std::string& path) {
    const std::string base = pfs::BaseName(path);
    const std::size_t dot = base.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : base.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

bool Quoted(const std::string& f) { return f.size() >= 2 && f.front() == '"' && f.back() == '"'; }

// The field without its enclosing quotes ("" inside standing for one).
std::string Unquote(const std::string& f) {
    if (!Quoted(f)) return f;
    std::string out;
    for (std::size_t i = 1; i + 1 < f.size(); ++i) {
        out += f[i];
        // The last condition keeps a quote from pairing with the closing one. The field "a""b" in
        // its quotes becomes a"b.
        if (f[i] == '"' && f[i + 1] == '"' && i + 2 < f.size()) ++i;
    }
    return out;
}

}  // namespace

std::vector<std::string> TDataLayout::SplitRecord(const std::string& line) const {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Quotes are tracked for the comma alone; in a TAB file they are ordinary characters. They
        // stay in the field here, because Unquote and the XML output need to see them: the line
        // "x,y",2 gives "x,y" with its quotes, and 2.
        if (delimiter == ',' && c == '"') {
            if (inQuote && i + 1 < line.size() && line[i + 1] == '"') {
                cur += "\"\"";
                ++i;
                continue;
            }
            inQuote = !inQuote;
        }
        if (c == delimiter && !inQuote) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
        // A double-byte character is copied whole: its trail byte is no delimiter.
        if (enc::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < line.size()) cur += line[++i];
    }
    // The last field has no delimiter after it, so it is added here. An empty line therefore gives
    // one empty field, and a trailing delimiter gives an empty last field.
    out.push_back(cur);
    return out;
}

bool TDataLayout::DropInFile(const std::string& path, std::string& message) {
    columns.clear();
    records.clear();
    const std::string ext = LowerExt(path);
    if (ext != ".dat" && ext != ".txt" && ext != ".csv") {
        message = kBadFile + path;
        return false;
    }
    std::string data;
    if (!pfs::IsFile(path) || !pfs::ReadFile(path, data)) {
        message = kBadFile + std::string("Cannot Read ") + path;
        return false;
    }
    std::vector<std::string> lines = SplitLines(data);
    // An empty file gets an empty header, which the delimiter check below then refuses.
    const std::string head = lines.empty() ? std::string() : lines[0];
    const std::size_t tab = head.find('\t'), comma = head.find(',');
    if (tab == std::string::npos && comma == std::string::npos) {
        message = kBadFile + std::string("デリミッター 不正");
        return false;
    }
    // Must be set before SplitRecord runs, which reads the member. For a header "a,b", TAB, "c"
    // the comma is at 1 and the TAB at 3, so the comma wins and the TAB stays inside the second
    // field.
    delimiter = tab == std::string::npos || (comma != std::string::npos && comma < tab) ? ',' : '\t';
    for (const std::string& f : SplitRecord(head)) columns.push_back({Unquote(f), true, false});
    // Empty lines are dropped here, so the running numbers in CreateData count without gaps.
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty()) records.push_back(lines[i]);
    fileName = path;
    if (dataName.empty()) dataName = entryName;
    message = "エントリ作成完了";
    return true;
}

void TDataLayout::SetLeftOut() {
    for (TDataColumn& c : columns) c.leftOut = !c.checked;
}

bool TDataLayout::CreateData(TEntryDoc& doc, const std::string& userDir, const std::string& user,
                             std::string& message) {
    std::string err;
    // The name becomes part of several file names, so it is checked before a path is built or a
    // directory made.
    if (!pfs::IsBareName(dataName, &err)) {
        message = "データ名が不正です: " + dataName + " (" + err + ")";
        return false;
    }
    const std::string dataDir = pfs::Join(userDir, "Data");
    const std::string datFile = pfs::Join(dataDir, dataName + ".dat");
    const std::string xmlDir = pfs::Join(userDir, "XML");
    const std::string base = pfs::Join(xmlDir, dataName);
    if (!pfs::MakeDirs(dataDir, &err) || (xml && !pfs::MakeDirs(xmlDir, &err))) {
        message = "Cannot Write " + (xml ? xmlDir : dataDir) + " (" + err + ")";
        return false;
    }
    // Has to come before `used` and the record loop, since both read `leftOut` and would otherwise
    // work with flags from before the latest check marks.
    SetLeftOut();
    TXmlHead head;
    std::string xmlText;
    std::vector<std::string> used;
    for (const TDataColumn& c : columns)
        if (!c.leftOut) used.push_back(c.name);
    if (xml) {
        head = WriteXMLHead(doc, dataName);
        AddLine(MakeXMLDeclaration(head.version, head.encoding), xmlText);
        AddLine(MakeXMLDocType(head.kind, head.root, dataName, user), xmlText);
        AddLine("<" + XmlName(head.root) + ">", xmlText);
    }
    std::string dat;
    for (std::size_t j = 0; j < records.size(); ++j) {
        const int number = static_cast<int>(j) + 1;
        if (renban) dat += ZeroPad(number, 4) + "\t";
        const std::vector<std::string> fields = SplitRecord(records[j]);
        std::vector<std::string> names, values;
        // Fields beyond the last column are ignored, and a short record is not filled up: two
        // fields under three columns write two.
        for (std::size_t i = 0; i < fields.size() && i < columns.size(); ++i) {
            if (columns[i].leftOut) continue;
            std::string v = Unquote(fields[i]);
            int n = 0;
            // Without running numbers, a leading number goes through the same ZeroPad width as
            // they do. Index 0 is the first column of the source file, so when that column is left
            // out no other one is padded in its place.
            if (!renban && i == 0 && TryStrToInt(v, n) && n >= 0) v = ZeroPad(n, 4);
            dat += EntryFieldText(v) + "\t";
            names.push_back(columns[i].name);
            // The XML gets the field as it was split, not `v`, so it has neither the padding nor
            // the quotes removed.
            values.push_back(fields[i]);
        }
        dat += "\r\n";
        // Running numbers start at 1, so 0 cannot be mistaken for one of them.
        if (xml) xmlText += MakeXMLRecord(renban ? number : 0, names, values);
    }
    // The files are written one after another and the first failure ends the method; those written
    // before it stay on disk.
    if (!pfs::WriteFileAtomic(datFile, dat, &err)) {
        message = "Cannot Write " + datFile + " (" + err + ")";
        return false;
    }
    if (xml) {
        AddLine("</" + XmlName(head.root) + ">", xmlText);
        const std::string xmlFile = base + ".xml";
        if (!pfs::WriteFileAtomic(xmlFile, xmlText + "\r\n", &err)) {
            message = "Cannot Write " + xmlFile + " (" + err + ")";
            return false;
        }
        if (!WriteXSLFile(kXmlPlain, base + ".xsl", head, used, message) ||
            !WriteXSLFile(kXmlTable, base + "-T.xsl", head, used, message))
            return false;
        // ASP pages are reached just inside the XML branch, so `asp` without `xml` has no effect.
        if (asp && (!WriteASPFile(base + ".asp", dataName, dataName, message) ||
                    !WriteASPFile(base + "-T.asp", dataName, dataName + "-T", message)))
            return false;
    }
    message = "書出完了" + datFile;
    return true;
}

std::string TDataLayout::ColumnListFile(const std::string& userDir) const {
    return pfs::Join(pfs::Join(userDir, "DB"), entryName + ".tmp");
}

bool TDataLayout::SaveColumnList(const std::string& userDir, std::string& message) const {
    const std::string file = ColumnListFile(userDir);
    std::string text, err;
    for (const TDataColumn& c : columns) text += c.name + "\r\n";
    // The short-circuit order matters: the name is checked before a directory is created or a file
    // written.
    if (!pfs::IsBareName(entryName, &err) || !pfs::MakeDirs(pfs::DirName(file), &err) ||
        !pfs::WriteFileAtomic(file, text, &err)) {
        message = "保存失敗 " + file;
        return false;
    }
    message = "保存完了 " + file;
    return true;
}

bool TDataLayout::LoadColumnList(const std::string& userDir, std::string& message) {
    const std::string file = ColumnListFile(userDir);
    std::string data, err;
    if (!pfs::IsBareName(entryName, &err) || !pfs::IsFile(file) || !pfs::ReadFile(file, data)) {
        message = "読込失敗 " + file;
        return false;
    }
    const std::vector<std::string> names = SplitLines(data);
    // Names are laid over the columns by position and check marks are kept. Two names over three
    // columns leave the third as it was; surplus names become new, checked columns.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i < columns.size()) columns[i].name = names[i];
        else columns.push_back({names[i], true, false});
    }
    message = "読込完了 " + file;
    return true;
}

bool TDataLayout::Rename(int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(columns.size()) || name.empty()) return false;
    columns[static_cast<std::size_t>(index)].name = name;
    return true;
}
