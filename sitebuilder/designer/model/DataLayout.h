#pragma once
// The data file of the data-file layout window, without any widget: a text
// data file (first line the column names) read into columns and records, and
// the records written as an entry's data file, optionally with the XML
// document, the two style sheets and the two ASP pages.
//
// Fields are separated by the header's delimiter (TAB, or the comma when the
// header has no TAB or its first comma comes first); with the comma a field
// may be enclosed in double quotes and then hold commas ("" stands for one
// quote). A field enclosed in double quotes loses them in the data file and
// keeps them in its XML element.
#include <string>
#include <vector>

class TEntryDoc;

struct TDataColumn {
    std::string name;
    bool checked = true;   // used
    bool leftOut = false;  // set from the check mark by the writers
};

class TDataLayout {
public:
    std::vector<TDataColumn> columns;
    std::vector<std::string> records;  // the lines after the header, as read
    std::string fileName;              // the file loaded last
    char delimiter = '\t';
    std::string entryName, dataName;
    bool renban = true;  // "連番を付ける"
    bool xml = false;    // "XMLを出力する"
    bool asp = false;    // "ASP出力を行う（サーバーサイド変換用）"
    int retsu = 2;       // "列数"

    // Loads a ".dat", ".txt" or ".csv" file (any case). False with
    // "ファイル名（拡張子）が不適当です " and the reason ("Cannot Read " + path,
    // "デリミッター 不正") when the extension, the file or its first line is
    // refused; the lists are then empty. True with "エントリ作成完了"; an
    // empty data name takes the entry name.
    bool DropInFile(const std::string& path, std::string& message);

    // The fields of a record line.
    std::vector<std::string> SplitRecord(const std::string& line) const;

    // Sets the left-out flags from the check marks.
    void SetLeftOut();

    // Writes <userDir>/Data/<data>.dat and, with `xml`, the XML files in
    // <userDir>/XML (their head from `doc`'s XML values, WriteXMLHead).
    // False with "Cannot Write " + path (or the reason a name is refused);
    // true with "書出完了" + the data file's path.
    bool CreateData(TEntryDoc& doc, const std::string& userDir, const std::string& user, std::string& message);

    // The column names, one per line, in <userDir>/DB/<entry>.tmp.
    std::string ColumnListFile(const std::string& userDir) const;
    bool SaveColumnList(const std::string& userDir, std::string& message) const;
    bool LoadColumnList(const std::string& userDir, std::string& message);

    // Column `index` renamed; false for an index out of range or an empty name.
    bool Rename(int index, const std::string& name);
};
