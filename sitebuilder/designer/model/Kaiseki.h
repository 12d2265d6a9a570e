#pragma once
// The HTML form importer without a window: Bunseki walks one form of a page
// tag by tag and makes the entry's items, cell records and properties from
// it; KaisekiHannei prepares what the importer writes for the result (the
// embedded page, the fetch window's header text, the option files);
// PageToSjis brings a page in any of the Japanese codes to Shift_JIS first.
// Texts and paths are Shift_JIS.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/FmConst.h"
#include "shared/core/TDParm.h"

// The analysis settings of the settings window's page "解析条件".
struct TKaisekiSettings {
    int formNumber = 1;  // "解析するFORM文のＮｏ"
    int itemLimit = 500; // "MAXアイテム" (at most 800 is used)
    int tagLimit = 3000; // "停止カウント"
    // "選択肢の扱い": 0 "エントリ", 1 "サブエントリ", 2 "モジュール", 3 "データファイル".
    int selectMode = 1;
    int selectMax = 50;  // "件以上"
    bool hidden = true;  // "HIDDENは無視"
    bool head = false;   // "Head解析を行う"
    bool base = false;   // "<BASE>を設定しない"
    bool elements = false;  // "elements名称を書き換える"
    std::string kumikomiDir = "HTML";  // "組込HTML"
};

struct TKaisekiInput {
    std::string page;   // the page text
    TKaisekiSettings settings;
    std::string entry;  // the entry name (a bare name)
    bool http = false;  // HTTP mode: `url` is the page's address
    std::string url;
    std::string userDir;    // <user root>/<current user>
    std::string moduleDir;  // the module folder of the settings
    // Called before every tag with the status text and the tag counter;
    // false ends the loop as the stop button does.
    std::function<bool(const std::string& status, int tagCounter)> progress;
};

// A file the importer writes. One that `ask`s is replaced only after the
// owner agreed.
struct TKaisekiFile {
    std::string path;
    std::string text;
    bool ask = false;
    // The choices of a long select element (a data file, a sub-entry or a
    // module).
    bool selectOption = false;
};

// A property row of the entry (tab, caption as FindRow takes it) and its value.
struct TKaisekiProp {
    int tab = 0;
    std::string caption;
    std::string value;
};

struct TKaisekiResult {
    TArForm arForm = TArForm(kWindowFormRows);
    int glCount = 0;  // the items stored
    std::vector<TTDParm> arTDParm = std::vector<TTDParm>(kTDParmCount);
    int maxColumns = 0;  // the highest column count met in a row
    std::vector<TKaisekiProp> props;  // in the order they were set
    std::vector<TKaisekiFile> files;
    std::vector<std::string> messages;  // message boxes
    std::string status;       // the importer's status bar
    std::string setupStatus;  // the settings window's status bar
    std::vector<std::string> log;
    int tagCounter = 0;
    bool formFound = false;
    bool stopped = false;
    // "MAX TABLE NUMBER ": the analysis ended without its closing steps and
    // nothing is to be written.
    bool tableOver = false;
};

// The analysis of `in.page`. False when it ended at the table limit (the
// result then holds only what was made before and must not be applied).
bool Bunseki(const TKaisekiInput& in, TKaisekiResult& out);

// The page text as the results keep it: the first "charset=" up to the next
// double quote becomes "charset=Shift_JIS".
std::string SetCharsetSjis(const std::string& text);

// The "elements[" rewrite: each reference elements["name"] or
// elements['name'] in `text` and in column 6 of items 1..count gets the field
// name of the first item whose value, up to its first "_", is the name, in
// single quotes; unknown names stay ("elements unmatch " logged). Then every
// Check item's value is emptied.
void RewriteElements(std::string& text, TArForm& items, int count, std::vector<std::string>& log);

// ListHannei's files and properties for an analysis with items: the embedded
// page <embed folder>/<entry>.htm (with SetCharsetSjis and, with the
// settings' elements switch, RewriteElements applied to it and the items),
// <entry>.txt from `header` when `withHeader`, the properties "組込HTML_DIR",
// "組込HTML", "組込位置" and, when <user>/Data/<entry>.dat is missing,
// "保存ファイル名１". Adds to out.files and out.props.
void KaisekiHannei(const TKaisekiInput& in, TKaisekiResult& out, const std::string& header, bool withHeader);

// The embed folder <user folder>/<kumikomiDir>.
std::string KaisekiEmbedDir(const TKaisekiInput& in);

// Writes the files (folders made when missing); a file that asks and exists
// is kept when `confirm` says no. False when any file failed, with the
// failures' texts ("Cannot Write " and the path) in `failures`; those of the
// choice files ("エラー(Select-Option) Cannot Write " and the path) go to
// `optionFailures` when given.
bool WriteKaisekiFiles(const std::vector<TKaisekiFile>& files,
                       const std::function<bool(const std::string& path)>& confirm,
                       std::vector<std::string>& failures, std::vector<std::string>* optionFailures = nullptr);

// A fetched or read page in Shift_JIS: the charset of `contentType` (the
// HTTP header's value, may be empty), else the page's own meta charset, else
// a UTF-8 byte-order mark decides; DetectJCode otherwise. UTF-8 characters
// without a Shift_JIS form become "〓" (one log line tells how many).
std::string PageToSjis(const std::string& bytes, const std::string& contentType, std::vector<std::string>& log);
