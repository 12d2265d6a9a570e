#pragma once
// The XML, XSL and ASP pages of an entry's records and the element-name list
// of its data items, without any widget. The generators only make text; the
// writers write each file whole. Every generated line ends with CR LF and the
// whole text with one more. Values are escaped where they are written
// (HtmlEscape); element names are valid XML names (XmlName); data names are
// bare names.
#include <string>
#include <vector>

#include "shared/core/SettingsLines.h"

class TEntryDoc;

// The opening element of both style sheets: XSLT 1.0.
extern const char* const kXslStyleSheet;

// The save kinds of the XML settings ("行わない", "ＤＴＤ", "単純テキスト", "テーブル").
enum TXmlSaveKind { kXmlNone = 0, kXmlDtd = 1, kXmlPlain = 2, kXmlTable = 3 };
// The entry's "XML" property of a kind ("", "DTD", "XSL(Plain)", "XSL(Table)") and back.
std::string XmlPropertyOfKind(int kind);
int XmlKindOfProperty(const std::string& value);

// The values the page writers read: version, encoding and style-sheet text
// (defaults "1.0", "Shift_JIS", kXslStyleSheet when empty) and the root
// element (the data name when empty).
struct TXmlHead {
    int kind = kXmlPlain;
    std::string version = "1.0", encoding = "Shift_JIS", styleSheet = kXslStyleSheet, root;
};

// `text` made a valid XML name: characters that cannot stand in a name become
// "_", a name that cannot start with its first character gets "_" in front,
// an empty text gives "_".
std::string XmlName(const std::string& text);

void AddLine(const std::string& text, std::string& buffer);
std::string MakeXMLDeclaration(const std::string& version, const std::string& encoding);
// The style-sheet line ("/Usr/<user>/XML/<data>.xsl") for kinds 2 and 3, the
// DOCTYPE line for kind 1, empty for kind 0.
std::string MakeXMLDocType(int kind, const std::string& root, const std::string& dataName, const std::string& user);
void MakeXSLHeader(const std::string& match, const std::string& version, const std::string& encoding,
                   std::string& buffer, const std::string& select, const std::string& styleSheet);
void MakeXSLFooter(std::string& buffer);
std::string MakeXSLPlain(const TXmlHead& head);
// `columns`: the used columns' names as read (shown escaped, selected by XmlName).
std::string MakeXSLTable(const TXmlHead& head, const std::vector<std::string>& columns);
bool WriteXSLFile(int kind, const std::string& path, const TXmlHead& head, const std::vector<std::string>& columns,
                  std::string& message);
std::string MakeASPPage(const std::string& xmlName, const std::string& xslName);
bool WriteASPFile(const std::string& path, const std::string& xmlName, const std::string& xslName,
                  std::string& message);

// One record element: "NUMBER" (when `number` > 0) and one element per value.
std::string MakeXMLRecord(int number, const std::vector<std::string>& names, const std::vector<std::string>& values);

// Takes the XML values of the entry window (raising the save kind of its
// "XML" property to 2 when it is 0 or 1, setting that property and emptying
// "XMLパラメータ"); the root element is the data name when the entry has none.
TXmlHead WriteXMLHead(TEntryDoc& doc, const std::string& dataName);

// ---- The element-name list of the entry's data items ----

struct TXmlItemRow {
    int item = 0;
    std::string text;  // "%02d %-6s %-12s %-s"
    std::string name;  // the element name
    bool checked = true;
};

// The data items of the window but Radio and Option, each with the element
// name it gets: its relation without "%" when that starts with "%", else the
// last label text before it (then forgotten). False with
// "該当無し(XML 対象データ)" when there is none, else "データ表示完了".
bool ListXMLItems(const TEntryDoc& doc, std::vector<TXmlItemRow>& rows, std::string& message);
// Line i of `names` (trimmed, not empty) becomes the relation "%" + line of
// the item of row i; lines without a row are ignored. "反映完了".
bool HanneiXMLNames(TEntryDoc& doc, const std::vector<TXmlItemRow>& rows, const std::vector<std::string>& names,
                    std::string& message);

// <user folder>/XML/<data>.vst: one element name per line.
bool ReadVstFile(const std::string& path, std::vector<std::string>& names, std::string& message);
bool SaveVstFile(const std::string& path, const std::vector<std::string>& names, std::string& message);
