/*
 * Builds the texts that carry a form's data as XML: the records, an XSL stylesheet that shows them
 * as paragraphs or as a table, and an ASP page that applies the one to the other on the server.
 * WriteXMLHead settles kind, version, encoding and root element from the document, and the
 * stylesheet builders work from that head. Records and stylesheets meet only through element
 * names, so both sides pass names through XmlName. Apart from this, ListXMLItems lists the data
 * items and HanneiXMLNames writes chosen names back into the model, while the Vst functions keep
 * such names in a text file.
 */
#include "sitebuilder/designer/model/FuXML.h"

#include <cstdio>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/designer/model/EntryDoc.h"

// The element is left open here; MakeXSLFooter writes its end tag. A style sheet line taken from
// the settings has to do the same.
const char* const kXslStyleSheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";

namespace {

// The records are written with these two names and the stylesheets select by them, so both sides
// must use the same constants.
constexpr const char* kRec = "REC";
constexpr const char* kNumber = "NUMBER";

// The first code point of a UTF-8 text.
unsigned CodePoint(const std::string& u) {
    // 0 stands for "no usable character": empty text, a sequence cut short or one of four bytes.
    // It is no name character, so XmlName puts "_" in its place.
    if (u.empty()) return 0;
    const auto b = [&u](std::size_t i) { return static_cast<unsigned char>(u[i]); };
    if (b(0) < 0x80) return b(0);
    if ((b(0) & 0xE0) == 0xC0 && u.size() >= 2) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    // The bytes E3 81 82 give 0x3000 + 0x40 + 0x02 = 0x3042.
    if ((b(0) & 0xF0) == 0xE0 && u.size() >= 3)
        return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    return 0;
}

// XML 1.0 name characters.
bool NameStart(unsigned c) {
    // The colon is missing from this list although XML 1.0 allows it, so a name cannot gain a
    // namespace prefix; XmlName turns it into "_".
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD);
}
bool NameChar(unsigned c) {
    return NameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool WriteText(const std::string& path, const std::string& text, std::string& message) {
    std::string err;
    if (!pfs::WriteFileAtomic(path, text, &err)) {
        message = "Cannot Write " + path + " (" + err + ")";
        return false;
    }
    return true;
}

// A text inside a VBScript string literal.
std::string VbsString(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out;
}

}  // namespace

// The property texts here and in XmlKindOfProperty must stay the same, or a stored kind is read
// back as kXmlNone.
std::string XmlPropertyOfKind(int kind) {
    switch (kind) {
        case kXmlDtd: return "DTD";
        case kXmlPlain: return "XSL(Plain)";
        case kXmlTable: return "XSL(Table)";
        default: return std::string();
    }
}

int XmlKindOfProperty(const std::string& value) {
    const std::string v = JTrim(value);
    if (v == "DTD") return kXmlDtd;
    if (v == "XSL(Plain)") return kXmlPlain;
    if (v == "XSL(Table)") return kXmlTable;
    return kXmlNone;
}

// Turns free text into a valid element name. "1st" becomes "_1st", since a digit may follow but
// not begin; "a b" becomes "a_b"; empty text becomes "_".
std::string XmlName(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // A two-byte character is taken whole, or its second byte would be tested as a letter of
        // its own. A lead byte at the very end counts as one byte.
        const std::size_t len = enc::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        const std::string ch = text.substr(i, len);
        i += len;
        std::string u;
        const unsigned c = enc::ToUtf8(ch, u) ? CodePoint(u) : 0;
        if (out.empty() && !NameStart(c)) {
            out = "_";
            // A first character that is not allowed anywhere in a name is used up by the "_", so "
            // a" gives "_a" and not "__a".
            if (!NameChar(c)) continue;
        }
        out += NameChar(c) ? ch : std::string("_");
    }
    return out.empty() ? std::string("_") : out;
}

void AddLine(const std::string& text, std::string& buffer) { buffer += text + "\r\n"; }

std::string MakeXMLDeclaration(const std::string& version, const std::string& encoding) {
    return "<?xml version=\"" + HtmlEscape(version) + "\" encoding=\"" + HtmlEscape(encoding) + "\"?>";
}

// The DTD kind names the root element, through XmlName so that it is spelled as in the
// stylesheets; the two XSL kinds point to the stylesheet file instead. Another kind gives empty
// text.
std::string MakeXMLDocType(int kind, const std::string& root, const std::string& dataName, const std::string& user) {
    if (kind == kXmlDtd) return "<!DOCTYPE " + XmlName(root) + ">";
    if (kind == kXmlPlain || kind == kXmlTable)
        return "<?xml-stylesheet type=\"text/xsl\" href=\"" + HtmlEscape("/Usr/" + user + "/XML/" + dataName + ".xsl") +
               "\"?>";
    return std::string();
}

// Writes one complete template that passes control to the nodes in select. The caller then opens a
// second template for those nodes, which MakeXSLFooter closes together with the style sheet.
void MakeXSLHeader(const std::string& match, const std::string& version, const std::string& encoding,
                   std::string& buffer, const std::string& select, const std::string& styleSheet) {
    AddLine(MakeXMLDeclaration(version, encoding), buffer);
    AddLine(styleSheet, buffer);
    AddLine("  <xsl:template match=\"" + HtmlEscape(match) + "\">", buffer);
    AddLine("   <xsl:apply-templates select=\"" + HtmlEscape(select) + "\"/>", buffer);
    AddLine("  </xsl:template>", buffer);
}

void MakeXSLFooter(std::string& buffer) {
    AddLine("  </xsl:template>", buffer);
    AddLine("</xsl:stylesheet>", buffer);
}

// The root template hands over to the records, and a record becomes one paragraph holding the
// joined text of its elements.
std::string MakeXSLPlain(const TXmlHead& head) {
    std::string b;
    MakeXSLHeader(XmlName(head.root), head.version, head.encoding, b, kRec, head.styleSheet);
    AddLine("  <xsl:template match=\"" + std::string(kRec) + "\">", b);
    for (const char* l : {"   <P>", "     <xsl:value-of select=\".\"/>", "     <xsl:text> </xsl:text>", "   </P>"})
        AddLine(l, b);
    MakeXSLFooter(b);
    return b + "\r\n";
}

std::string MakeXSLTable(const TXmlHead& head, const std::vector<std::string>& columns) {
    std::string b;
    const std::string root = XmlName(head.root);
    MakeXSLHeader("/", head.version, head.encoding, b, root, head.styleSheet);
    AddLine("  <xsl:template match=\"" + root + "\">", b);
    AddLine("    <TABLE border=\"1\"><TBODY>", b);
    AddLine("     <TR>", b);
    // The heading shows the column's own text, while the cells below select by its XmlName form: a
    // column "a b" is headed "a b" and reads the element a_b.
    for (const std::string& c : columns) AddLine("      <TH>" + HtmlEscape(c) + "</TH>", b);
    AddLine("     </TR>", b);
    AddLine("     <xsl:for-each select=\"" + std::string(kRec) + "\">", b);
    // xsl:sort has to come first inside xsl:for-each. It compares as text by default, which is why
    // MakeXMLRecord pads the numbers: 0002 sorts before 0010, but 2 would not sort before 10.
    AddLine("       <xsl:sort select=\"" + std::string(kNumber) + "\"/>", b);
    AddLine("     <TR>", b);
    for (const std::string& c : columns) AddLine("      <TD><xsl:value-of select=\"" + XmlName(c) + "\"/></TD>", b);
    AddLine("      </TR>", b);
    AddLine("     </xsl:for-each>", b);
    AddLine("    </TBODY></TABLE>", b);
    MakeXSLFooter(b);
    return b + "\r\n";
}

// A kind other than kXmlTable gets the plain stylesheet.
bool WriteXSLFile(int kind, const std::string& path, const TXmlHead& head, const std::vector<std::string>& columns,
                  std::string& message) {
    return WriteText(path, kind == kXmlTable ? MakeXSLTable(head, columns) : MakeXSLPlain(head), message);
}

// The page loads both files with async off, so they are complete before transformNode runs. The
// file names go into VBScript literals, where VbsString doubles a quote.
std::string MakeASPPage(const std::string& xmlName, const std::string& xslName) {
    std::string b;
    for (const char* l : {"<%@ Language=\"VBScript\" %>", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
                          "<html>", "<!-- ヘッダ -->", "<head>",
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
                          "<!-- ページタイトル -->", "<title>個人情報</title>", "</head>", "<!-- ボディ -->", "<body>", "",
                          "<%", "Dim objXML, objXSL", "", "Set objXML = Server.CreateObject(\"Microsoft.XMLDOM\")",
                          "objXML.async = false", ""})
        AddLine(l, b);
    AddLine("objXML.load(Server.MapPath(\"" + VbsString(xmlName) + ".xml\"))", b);
    AddLine("", b);
    AddLine("Set objXSL = Server.CreateObject(\"Microsoft.XMLDOM\")", b);
    AddLine("objXSL.async = false", b);
    AddLine("", b);
    AddLine("objXSL.load(Server.MapPath(\"" + VbsString(xslName) + ".xsl\"))", b);
    for (const char* l : {"", "Response.Write(objXML.transformNode(objXSL))", "", "%>", "</body>", "</html>"})
        AddLine(l, b);
    return b + "\r\n";
}

bool WriteASPFile(const std::string& path, const std::string& xmlName, const std::string& xslName,
                  std::string& message) {
    return WriteText(path, MakeASPPage(xmlName, xslName), message);
}

// A number of 0 or less leaves out the NUMBER element; 7 is written as 0007. Names and values are
// paired by index, and the longer list's surplus is ignored.
std::string MakeXMLRecord(int number, const std::vector<std::string>& names, const std::vector<std::string>& values) {
    std::string b;
    AddLine(" <" + std::string(kRec) + ">", b);
    std::string line;
    if (number > 0) line += "  <" + std::string(kNumber) + ">" + ZeroPad(number, 4) + "</" + kNumber + ">";
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        const std::string n = XmlName(names[i]);
        line += "<" + n + ">" + HtmlEscape(values[i]) + "</" + n + ">";
    }
    AddLine(line, b);
    AddLine(" </" + std::string(kRec) + ">", b);
    return b;
}

// Reading the head also changes the document: missing XML settings are created, the XML property
// is rewritten and the parameter property emptied.
TXmlHead WriteXMLHead(TEntryDoc& doc, const std::string& dataName) {
    TXmlHead h;
    if (!doc.Xml().Exists()) doc.Xml().Create();
    TPropertyRows& p = doc.Model().props;
    h.kind = XmlKindOfProperty(p.Value(2, "XML"));
    // Kinds are compared by number, so one below kXmlPlain is raised to it. The property is
    // written back to show the kind in use.
    if (h.kind < kXmlPlain) h.kind = kXmlPlain;
    p.SetValue(2, "XML", XmlPropertyOfKind(h.kind));
    p.SetValue(2, "XMLパラメータ", "");
    const auto value = [&doc](TXmlSettings::Field f, const std::string& def) {
        const std::string v = doc.Xml().Get(f);
        return v.empty() ? def : v;
    };
    h.version = value(TXmlSettings::Version, h.version);
    h.encoding = value(TXmlSettings::Encoding, h.encoding);
    h.styleSheet = value(TXmlSettings::StyleSheet, h.styleSheet);
    // Without a root element in the settings the data name serves. It is stored as it stands; the
    // builders pass it through XmlName.
    h.root = value(TXmlSettings::RootElement, dataName);
    return h;
}

bool ListXMLItems(const TEntryDoc& doc, std::vector<TXmlItemRow>& rows, std::string& message) {
    rows.clear();
    const TEntryModel& m = doc.Model();
    std::string label;
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& it = m.arForm[static_cast<std::size_t>(i)];
        const std::string& kind = it[FM_TYPE];
        // The latest label names the next data item. Items skipped below do not use it up, so a
        // label still reaches the data item behind a Radio.
        if (KindOf(kind) == KIND_LABEL) label = it[FM_VALUE];
        if (IsNotDataItem(kind, it[FM_ZOKUSEI], it[FM_FILE], it[FM_KANREN]) || IsMemberKind(KindOf(kind))) continue;
        TXmlItemRow r;
        r.item = i;
        r.name = !it[FM_KANREN].empty() && it[FM_KANREN][0] == '%' ? it[FM_KANREN].substr(1) : label;
        // Cleared even when a %name was used, so that a later item without a label of its own does
        // not inherit this one.
        label.clear();
        int code = 0;
        std::string display;
        GetTypeName(kind, code, display);
        char buf[512];
        // The text must begin with the item number and a space, because HanneiXMLNames reads the
        // item back from there.
        std::snprintf(buf, sizeof buf, "%02d %-6s %-12s %-s", i, display.c_str(),
                      GetZokuseiName(code, it[FM_ZOKUSEI]).c_str(), "");
        r.text = buf;
        rows.push_back(r);
    }
    message = rows.empty() ? "該当無し(XML 対象データ)" : "データ表示完了";
    return !rows.empty();
}

// Name i belongs to row i, and the item comes from the number at the start of the row's text. An
// empty name leaves the item's relation as it was.
bool HanneiXMLNames(TEntryDoc& doc, const std::vector<TXmlItemRow>& rows, const std::vector<std::string>& names,
                    std::string& message) {
    for (std::size_t i = 0; i < names.size() && i < rows.size(); ++i) {
        std::string text = rows[i].text;
        int item = 0;
        const std::string name = JTrim(names[i]);
        if (!TryStrToInt(GetToken(" ", text), item) || name.empty()) continue;
        // The rows may come from an earlier listing, so the number is checked against the model's
        // present item count.
        if (item < 1 || item > doc.Model().glCount) continue;
        doc.Model().arForm[static_cast<std::size_t>(item)][FM_KANREN] = "%" + name;
    }
    doc.DisplayListView();
    message = "反映完了";
    return true;
}

// names is replaced only after a successful read; on failure it keeps its content.
bool ReadVstFile(const std::string& path, std::vector<std::string>& names, std::string& message) {
    std::string data;
    if (!pfs::IsFile(path) || !pfs::ReadFile(path, data)) {
        message = "Cannot Open : " + path;
        return false;
    }
    names = SplitLines(data);
    return true;
}

bool SaveVstFile(const std::string& path, const std::vector<std::string>& names, std::string& message) {
    std::string text;
    for (const std::string& n : names) AddLine(n, text);
    std::string err;
    // The folder is made first, since the file cannot be written without it; if that fails, the
    // write is not tried.
    if (!pfs::MakeDirs(pfs::DirName(path), &err) || !WriteText(path, text, message)) {
        if (message.empty()) message = "Cannot Write " + path;
        return false;
    }
    message = "保存完了　: " + path;
    return true;
}
