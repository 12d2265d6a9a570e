/*
 * Reads an HTML page into form items, cell records, properties and a list of files to write.
 * Bunseki makes one TAnalysis, whose Run takes the page tag by tag with the text before each,
 * skips to the chosen form and tries the table rules, then the item rules, then the label rules.
 * These share pending state: label_ gathers text until WriteLabel makes an item of it, buf_ holds
 * the item being built, cur_ and counter_ tell its table and cell. KaisekiHannei must come after
 * Bunseki, which resets the result; WriteKaisekiFiles then puts the queued files on disk.
 */
#include "sitebuilder/designer/model/Kaiseki.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <set>
#include <string_view>
#include <utility>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/FmConst.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/jconvert.h"

namespace {

// Strips ASCII blanks alone. None of the four can be a Shift_JIS trail byte, so a double-byte
// character is never split, and a full-width space stays in the text.
std::string Trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool Begins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The name of a tag (its text up to the first blank), lower-cased.
std::string TagName(const std::string& lowerTag) {
    // Without a blank sp is npos, and substr then returns the whole tag.
    const std::size_t sp = lowerTag.find_first_of(" \t\r\n");
    return lowerTag.substr(0, sp);
}

// A tag's attributes: its text after the name, trimmed.
std::string TagAttrs(const std::string& tag) {
    const std::size_t sp = tag.find_first_of(" \t\r\n");
    return sp == std::string::npos ? std::string() : Trimmed(tag.substr(sp));
}

// The value of attribute `name` (any case) in a tag's text, read attribute
// by attribute after the tag's name (so "align" is never found in "valign"
// or inside a quoted value); a value in double or single quotes runs to the
// closing quote, any other to the next blank. False when it is missing. The
// bytes looked for (blanks, "=", quotes) are never trail bytes.
bool AttrOf(const std::string& name, const std::string& tag, std::string& value) {
    // Cleared first, so a missing attribute leaves an empty value; Attr relies on this.
    value.clear();
    const std::size_t n = tag.size();
    auto blank = [&](std::size_t i) { return tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n'; };
    std::size_t i = 0;
    while (i < n && !blank(i)) ++i;  // the tag's name
    while (i < n) {
        while (i < n && blank(i)) ++i;
        const std::size_t start = i;
        while (i < n && !blank(i) && tag[i] != '=') ++i;
        // Just the tag's side is lower-cased, so callers must pass `name` in lower case. For
        // "align" in `td width=80 align="center"`, "width" has the right length but fails on its
        // first letter, 80 is skipped, and the next round returns center.
        bool match = i - start == name.size();
        for (std::size_t k = 0; match && k < name.size(); ++k)
            match = std::tolower(static_cast<unsigned char>(tag[start + k])) == name[k];
        std::size_t j = i;
        while (j < n && blank(j)) ++j;
        // An attribute without "=", such as a bare "checked", has no value to read; the scan goes
        // on with the next name, so AttrOf reports it as missing.
        if (j >= n || tag[j] != '=') {
            if (i == start) ++i;  // a stray byte
            continue;
        }
        j++;
        while (j < n && blank(j)) ++j;
        std::size_t b = j, e;
        if (j < n && (tag[j] == '"' || tag[j] == '\'')) {
            b = j + 1;
            e = tag.find(tag[j], b);
            // A quote that is never closed takes the rest of the tag as its value.
            if (e == std::string::npos) e = n;
            i = e < n ? e + 1 : n;
        } else {
            e = j;
            while (e < n && !blank(e)) ++e;
            i = e;
        }
        if (match) {
            value = tag.substr(b, e - b);
            return true;
        }
    }
    return false;
}

// Gives an empty string both for a missing attribute and for one with an empty value; callers that
// must tell the two apart use AttrOf.
std::string Attr(const std::string& name, const std::string& tag) {
    std::string v;
    AttrOf(name, tag, v);
    return v;
}

// Formatting tags that continue a radio button's label.
bool IsLabelFormat(const std::string& lowerTag) {
    // The slash is dropped so that closing tags count like opening ones: "/b" is tested as "b".
    std::string n = TagName(lowerTag);
    if (!n.empty() && n[0] == '/') n.erase(0, 1);
    return n == "b" || n == "big" || n == "br" || n == "font" || n == "small";
}

// The first `needle` (which begins with "<", never a trail byte, so a match
// starts on a character) in `text` from `from`, ASCII letters compared
// without regard to case; npos when there is none. No copy of the text.
std::size_t FindTagCI(std::string_view text, std::string_view needle, std::size_t from) {
    // `needle` must be in lower case, as just the text's side is folded. The length test on each
    // "<" keeps text[lt + k] inside the text.
    while (from < text.size()) {
        const std::size_t lt = text.find('<', from);
        if (lt == std::string_view::npos || text.size() - lt < needle.size()) return std::string_view::npos;
        std::size_t k = 1;
        while (k < needle.size() &&
               std::tolower(static_cast<unsigned char>(text[lt + k])) == static_cast<unsigned char>(needle[k]))
            ++k;
        if (k == needle.size()) return lt;
        from = lt + 1;
    }
    return std::string_view::npos;
}

// Tables are numbered from 1 in page order, and the number is the index into tables_. DealTable
// ends the analysis at the 30th table, so the slots must outnumber kMaxTables; slot 0 means
// "outside any table".
constexpr int kMaxTables = 29;
constexpr int kTableSlots = 31;
constexpr int kItemCap = 800;

// The reading position in one table. A nested table gets a slot of its own, so after its end tag
// the outer table goes on from the row and column it had reached; `parent` is the slot to return
// to, 0 for a table that stands in no other.
struct TTable {
    int row = 0, column = 0, rows = 0, parent = 0;
    // The cells opened in the current row: column, row span, cell number.
    struct Open {
        int column, rowspan, cell;
    };
    std::vector<Open> rowCells;
    // Positions (row, column) covered by a cell above, with that cell.
    std::set<std::pair<int, int>> covered;
};

// Good for one pass over one page: Run does not reset the position, the counters or the pending
// text, so a second page needs a new object. `in` and `out` are held by reference and must outlive
// it.
class TAnalysis {
public:
    TAnalysis(const TKaisekiInput& in, TKaisekiResult& out) : in_(in), out_(out), s_(in.settings) {
        // Keeps the limit between 1 and kItemCap whatever the settings hold: 0 becomes 1, 1000
        // becomes 800.
        limit_ = std::min(std::max(s_.itemLimit, 1), kItemCap);
        for (auto& row : out_.arForm) row.fill(std::string());
    }

    bool Run();

private:
    void Log(const std::string& s) { out_.log.push_back(s); }
    void Message(const std::string& s) {
        Log(s);
        out_.messages.push_back(s);
    }
    void Prop(int tab, const std::string& caption, const std::string& value) {
        out_.props.push_back({tab, caption, value});
    }
    TTable& Cur() { return tables_[static_cast<std::size_t>(cur_)]; }

    // The text from pos_ up to `endTag` (any case); pos_ moves past the end
    // tag (to the end of the text when it is missing).
    std::string TakeUpTo(const char* endTag) {
        const std::size_t e = FindTagCI(page_, endTag, pos_);
        // Both ends are capped at end_, so an end tag that is missing gives the rest of the page
        // and leaves pos_ at its end, which also ends the loop in Run.
        const std::size_t stop = e == std::string::npos ? end_ : std::min(e, end_);
        std::string t(page_.substr(pos_, stop - pos_));
        pos_ = e == std::string::npos ? end_ : std::min(end_, e + std::char_traits<char>::length(endTag));
        return t;
    }

    void DealHead();
    void DealBody(const std::string& tag);
    bool DealTable(const std::string& text, const std::string& tag, const std::string& lower);
    bool TreatTable(const std::string& text, const std::string& tag, const std::string& lower);
    bool TreatItemTag(const std::string& text, const std::string& tag, const std::string& lower);
    void LabelRule(const std::string& text, const std::string& tag, const std::string& lower);
    void DealSelect(const std::string& tag);
    void DealInput(const std::string& text, const std::string& tag);
    void DealImage(const std::string& tag);

    void Place(TArFormData& row);
    bool AddForm(TArFormData& row);
    void AddItem(bool clear = true);
    void WriteLabel(const std::string& finalText);
    void GoAddLabel(const std::string& text);
    void AddLink(const std::string& text);
    bool RadioLabel(const std::string& text, const std::string& lowerTag, const std::string& tag);
    void CellRecord(const std::string& tag, const std::string& name);
    void CloseRow(TTable& t);

    const TKaisekiInput& in_;
    TKaisekiResult& out_;
    const TKaisekiSettings& s_;
    std::string_view page_;  // the page, up to the end of the chosen form
    // pos_ moves forward through page_; end_ is kept equal to page_.size() and has to be set again
    // whenever page_ is cut.
    std::size_t pos_ = 0, end_ = 0;
    int limit_ = 500;

    TArFormData buf_{};
    // Kind of the last item stored. KIND_LABEL lets AddForm look for a blank label to reuse, and
    // KIND_RADIO lets RadioLabel go on; DealTable resets it so that neither reaches across the
    // start of a table.
    TItemKind lastKind_ = KIND_NONE;
    // label_ is text and tags not yet made into an item. cellParm_ holds the attributes of the
    // open cell until an item lands in it; while it is not empty, WriteLabel adds a label even
    // without text, so a cell with attributes is not lost.
    std::string label_, cellParm_;
    // Counts refused items too, so after the limit is hit it runs ahead of out_.glCount, which
    // counts stored rows.
    int count_ = 0;
    bool refusedShown_ = false;
    std::array<TTable, kTableSlots> tables_{};
    // Number of the last table opened, of the one being read (0 outside) and of the last one
    // closed.
    int tableCount_ = 0, cur_ = 0, lastClosed_ = 0;
    bool anyTable_ = false;
    // Column span of the previous cell, that is, how far the next cell has to move on.
    int span_ = 1;
    int counter_ = 1;  // the entry window's cell counter
    int forms_ = 0;
    bool inForm_ = false;
    int radio_ = 0;  // the radio button whose label is being read
};

// Writes the item's position in one of three forms: row, column and table number inside a table;
// "0", "0" and the number of the last closed table after one; "TOP" before the first table, where
// the cell counter is also put back to 1.
void TAnalysis::Place(TArFormData& row) {
    if (cur_ > 0) {
        row[FM_GYOU] = std::to_string(Cur().row);
        row[FM_RETSU] = std::to_string(Cur().column);
        row[TBLNUM] = std::to_string(cur_);
    } else if (anyTable_) {
        row[FM_GYOU] = "0";
        row[FM_RETSU] = "0";
        row[TBLNUM] = std::to_string(lastClosed_);
    } else {
        row[FM_GYOU] = "TOP";
        row[FM_RETSU] = "TOP";
        counter_ = 1;
    }
}

// Stores `row` as a new item or lets it take over a blank label; false when the item limit refuses
// it. The row must have been through Place first, because the reuse test compares positions.
bool TAnalysis::AddForm(TArFormData& row) {
    const TItemKind kind = KindOf(row[FM_TYPE]);
    // A blank label just stored in the same cell gives its row to the new item. For `<td
    // width=80><input size=10>`, WriteLabel first adds an empty label because of the cell's
    // attributes; the Text item then replaces its kind and fills its empty columns, and count_
    // stays as it was. Output items never take over a label.
    if (kind != KIND_OUTPUT && count_ > 0 && count_ == out_.glCount && lastKind_ == KIND_LABEL) {
        TArFormData& last = out_.arForm[static_cast<std::size_t>(count_)];
        if (KindOf(last[FM_TYPE]) == KIND_LABEL && last[FM_VALUE].empty() && last[FM_ZOKUSEI] != ATTR_HIDDEN &&
            last[FM_GYOU] == row[FM_GYOU] && last[FM_RETSU] == row[FM_RETSU]) {
            last[FM_TYPE] = row[FM_TYPE];
            for (int c = FM_OPTION; c <= FM_SHIFT + 1; ++c)
                if (last[static_cast<std::size_t>(c)].empty()) last[static_cast<std::size_t>(c)] = row[static_cast<std::size_t>(c)];
            lastKind_ = kind;
            return true;
        }
    }
    ++count_;
    if (kind != KIND_OUTPUT) {
        // Picks the cell record to stamp: the current cell inside a table, record 1 while the
        // counter still stands at 1, and record 0 for items after a table whose cells have moved
        // the counter on. Outside a table the row and column are written as 0.
        const int cell = (cur_ > 0 || counter_ == 1) ? counter_ : 0;
        if (cell < kTDParmCount) {
            TTDParm& rec = out_.arTDParm[static_cast<std::size_t>(cell)];
            rec.gyou = cur_ > 0 ? Cur().row : 0;
            rec.retsu = cur_ > 0 ? Cur().column : 0;
        }
        cellParm_.clear();  // the item keeps its cell
    }
    // Tested after counting, so with a limit of 500 the 500th item is refused and at most 499 are
    // stored. One Select can run into this many times over with its options, hence the flag that
    // shows the message once.
    if (count_ >= limit_) {
        out_.setupStatus = "MAX Item Over" + std::to_string(count_);
        if (!refusedShown_) Message(out_.setupStatus);
        refusedShown_ = true;
        return false;
    }
    TArFormData& dst = out_.arForm[static_cast<std::size_t>(count_)];
    dst.fill(std::string());
    dst[FM_NO] = std::to_string(count_);
    for (int c = FM_TYPE; c <= FM_SHIFT + 1; ++c) dst[static_cast<std::size_t>(c)] = row[static_cast<std::size_t>(c)];
    if (kind == KIND_OUTPUT) dst[FM_HIDE] = "on";
    out_.glCount = count_;
    lastKind_ = kind;
    return true;
}

// Places and stores buf_, then remembers a stored radio button as the one whose label follows. A
// refused radio gives 0, so later text cannot be written to a row that does not exist.
void TAnalysis::AddItem(bool clear) {
    Place(buf_);
    const bool radio = KindOf(buf_[FM_TYPE]) == KIND_RADIO;
    const bool added = AddForm(buf_);
    radio_ = radio && added ? count_ : 0;
    if (clear) buf_.fill(std::string());
}

// ---- Labels ---------------------------------------------------------------------------

void TAnalysis::GoAddLabel(const std::string& text) {
    // Splits a label into opening tags, text and closing tags. `<font color=red
    // size=2><b>Name</b></font>` gives FM_OPTION red, FM_INIT 2, FM_CONT "<b>", FM_VALUE Name and
    // FM_KANREN "</b>".
    buf_.fill(std::string());
    buf_[FM_TYPE] = "Label";
    // Opening tags, the text, closing tags.
    std::vector<std::string> opens, closes;
    std::size_t p = 0;
    bool simple = true;
    while (p < text.size() && text[p] == '<' && p + 1 < text.size() && text[p + 1] != '/') {
        const std::size_t gt = text.find('>', p);
        if (gt == std::string::npos) {
            simple = false;
            break;
        }
        opens.push_back(text.substr(p + 1, gt - p - 1));
        p = gt + 1;
    }
    std::string body;
    if (simple) {
        const std::size_t lt = text.find('<', p);
        body = Trimmed(text.substr(p, lt == std::string::npos ? std::string::npos : lt - p));
        p = lt;
        while (simple && p != std::string::npos && p < text.size()) {
            // After the text nothing but closing tags may follow. A further opening tag or more
            // text, as in "<b>A</b> B", means the columns cannot hold the label in parts, and it
            // is kept whole in FM_VALUE.
            if (text.compare(p, 2, "</") != 0) {
                simple = false;
                break;
            }
            const std::size_t gt = text.find('>', p);
            if (gt == std::string::npos) {
                simple = false;
                break;
            }
            closes.push_back(text.substr(p, gt - p + 1));
            p = text.find_first_not_of(" \t", gt + 1);
        }
    }
    // Tags around no text also take the other branch: a lone "<br>" stays as it is in FM_VALUE.
    if (simple && !body.empty() && !(opens.empty() && closes.empty())) {
        std::string other, tail;
        for (const std::string& o : opens) {
            if (JLowerCase(TagName(o)) == "font") {
                const std::string color = Attr("color", o), size = Attr("size", o);
                if (!color.empty()) buf_[FM_OPTION] = color;
                if (!size.empty()) buf_[FM_INIT] = size;
            } else {
                other += "<" + o + ">";
            }
        }
        // The closing font tag is dropped because the opening one went into columns of its own;
        // the others are joined in page order.
        for (const std::string& c : closes)
            if (JLowerCase(c) != "</font>") tail += c;
        buf_[FM_CONT] = other;
        buf_[FM_VALUE] = body;
        buf_[FM_KANREN] = tail;
    } else {
        buf_[FM_VALUE] = Trimmed(text);
    }
    AddItem();
}

// Needs a text with "<a " and a later "</a>", which WriteLabel checks before the call. The three
// parts are stored in page order: `See <a href="x.htm">here</a> now` gives the label See, the link
// here with x.htm in FM_LINK, and the label now.
void TAnalysis::AddLink(const std::string& text) {
    const std::size_t a = FindCI("<a ", text);
    const std::size_t close = FindCI("</a>", text, a);
    const std::string before = Trimmed(text.substr(0, a));
    if (!before.empty()) GoAddLabel(before);
    const std::size_t gt = text.find('>', a);
    const std::string inside = gt == std::string::npos || gt > close ? std::string() : text.substr(a, gt - a);
    std::string link;
    const std::size_t h = FindCI("href=\"", inside);
    if (h != std::string::npos) {
        const std::size_t q = inside.find('"', h + 6);
        link = inside.substr(h + 6, q == std::string::npos ? std::string::npos : q - h - 6);
    }
    buf_.fill(std::string());
    buf_[FM_TYPE] = "Label";
    buf_[FM_VALUE] = Trimmed(gt == std::string::npos || gt > close ? std::string() : text.substr(gt + 1, close - gt - 1));
    buf_[FM_ZOKUSEI] = ATTR_LINK;
    buf_[FM_LINK] = link;
    AddItem();
    const std::string after = Trimmed(text.substr(close + 4));
    if (!after.empty()) GoAddLabel(after);
}

// Text and a formatting tag after a radio button become its label.
bool TAnalysis::RadioLabel(const std::string& text, const std::string& lowerTag, const std::string& tag) {
    // True tells the caller that the text has been taken and must not go into label_ as well. It
    // works only while the radio button is still the last item stored.
    if (radio_ == 0 || lastKind_ != KIND_RADIO) {
        radio_ = 0;
        return false;
    }
    const bool format = !lowerTag.empty() && IsLabelFormat(lowerTag);
    if (text.empty() && !format) {
        radio_ = 0;
        return false;
    }
    // Written straight into the stored row, not through buf_. After a radio button, "Yes" before
    // <br> makes the value "Yes<br>" and keeps the label open; "No" before <hr> then makes it
    // "Yes<br>No" and closes it, since hr is no formatting tag.
    TArFormData& r = out_.arForm[static_cast<std::size_t>(radio_)];
    std::string t = text;
    t.erase(std::remove(t.begin(), t.end(), '\t'), t.end());
    r[FM_VALUE] += t;
    if (format) r[FM_VALUE] += "<" + tag + ">";
    r[FM_SHIFT] = std::to_string(radio_);
    if (!format) radio_ = 0;
    return true;
}

// Turns the pending text into items. A finished link or font label is stored before `finalText` is
// added, so that text standing after "</a>" or "</font>" becomes an item of its own instead of
// being mixed into it.
void TAnalysis::WriteLabel(const std::string& finalText) {
    if (FindCI("<a ", label_) != std::string::npos &&
        FindCI("</a>", label_, FindCI("<a ", label_)) != std::string::npos) {
        AddLink(label_);
        label_.clear();
    }
    if (FindCI("<font ", label_) != std::string::npos && FindCI("</font>", label_) != std::string::npos) {
        GoAddLabel(label_);
        label_.clear();
    }
    label_ += Trimmed(finalText);
    if (!label_.empty() && RadioLabel(label_, std::string(), std::string())) {
        label_.clear();
        return;
    }
    // The second condition stores an empty label for a cell that has attributes but no content
    // yet; AddForm may hand its row to the next item.
    if (!label_.empty() || !cellParm_.empty()) {
        const std::string text = label_;
        label_.clear();
        GoAddLabel(text);
    }
}

void TAnalysis::LabelRule(const std::string& text, const std::string& tag, const std::string& lower) {
    if (RadioLabel(text, lower, tag)) return;
    label_ += text;
    // The tag goes back in with its brackets, because WriteLabel, AddLink and GoAddLabel look for
    // links and font tags in this text later.
    if (!tag.empty()) label_ += "<" + tag + ">";
}

// ---- Head and body -----------------------------------------------------------------

void TAnalysis::DealHead() {
    const std::string head = TakeUpTo("</head>");
    std::string title;
    const std::size_t t = FindCI("<title>", head);
    std::string rest = head;
    if (t != std::string::npos) {
        // The title is cut out, so the head property does not repeat it. For "<title>A</title>" t
        // is 0 and e is 8, and the length e - t - 7 leaves the one letter. Without an end tag,
        // everything after "<title>" counts as title.
        const std::size_t e = FindCI("</title>", head, t);
        title = head.substr(t + 7, e == std::string::npos ? std::string::npos : e - t - 7);
        rest = head.substr(0, t) + (e == std::string::npos ? std::string() : head.substr(e + 8));
        Prop(2, "<TITLE>", Trimmed(RemoveCRLF(title)));
    }
    if (s_.head) Prop(2, "<HEAD>", Trimmed(rest));
}

void TAnalysis::DealBody(const std::string& tag) {
    static const char* const names[][2] = {{"bgcolor", "<BODY>Color"}, {"background", "Image"},
                                           {"text", "Text"},          {"link", "Link"},
                                           {"alink", "ALink"},        {"visit", "Visit"}};
    for (const auto& n : names) {
        std::string v;
        if (AttrOf(n[0], tag, v) && !v.empty()) Prop(2, n[1], v);
    }
}

// ---- Tables ---------------------------------------------------------------------------

bool TAnalysis::DealTable(const std::string& text, const std::string& tag, const std::string&) {
    // Both resets come before WriteLabel, so the text in front of the table becomes a label of its
    // own and is not added to a radio button before it.
    lastKind_ = KIND_NONE;
    radio_ = 0;
    WriteLabel(text);
    // The first table's attributes become properties; those of later tables are kept in an Output
    // item further down.
    if (!anyTable_) {
        static const char* const names[][2] = {
            {"border", "Border"}, {"cellpadding", "CellPadding"}, {"cellspacing", "CellSpacing"},
            {"align", "Align"},   {"background", "BackGround"},   {"bgcolor", "BGColor"},
            {"width", "Width"},   {"height", "Height"},           {"bordercolor", "BorderColor"}};
        for (const auto& n : names) {
            std::string v;
            if (!AttrOf(n[0], tag, v) || v.empty()) continue;
            v = JLowerCase(v);
            if (std::string(n[0]) == "align") std::transform(v.begin(), v.end(), v.begin(), [](char c) {
                    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
                });
            Prop(3, n[1], v);
        }
    }
    ++tableCount_;
    // False makes Run stop at once, without storing pending text; tableOver tells the caller why.
    if (tableCount_ > kMaxTables) {
        Message("MAX TABLE NUMBER " + std::to_string(tableCount_));
        out_.tableOver = true;
        return false;
    }
    const std::string attrs = TagAttrs(tag);
    // A nested table gets an Output item even without attributes, since FM_KANREN there is what
    // ties the cell to the inner table's number. A later table outside others gets one only if it
    // has attributes, and carries its own number in TBLNUM.
    if (cur_ > 0 || (anyTable_ && !attrs.empty())) {
        buf_.fill(std::string());
        buf_[FM_TYPE] = "Output";
        buf_[FM_VALUE] = attrs;
        buf_[FM_ZOKUSEI] = ATTR_NESTED_TABLE;
        buf_[FM_FILE] = "0";
        buf_[FM_HIDE] = "on";
        // cur_ still names the outer table here, so the item lands in the cell around the new
        // table. AddForm is called directly, as AddItem would run Place again and overwrite the
        // TBLNUM set below.
        Place(buf_);
        if (cur_ > 0) {
            buf_[FM_KANREN] = std::to_string(tableCount_);
        } else {
            buf_[FM_KANREN] = "0";
            buf_[TBLNUM] = std::to_string(tableCount_);
        }
        AddForm(buf_);
        buf_.fill(std::string());
    }
    TTable& t = tables_[static_cast<std::size_t>(tableCount_)];
    t = TTable{};
    t.parent = cur_;
    cur_ = tableCount_;
    anyTable_ = true;
    return true;
}

// Marks the places that this row's cells cover further down: a cell in row 1, column 2 with row
// span 3 covers (2, 2) and (3, 2). It runs when the next row starts and at the end of the table.
void TAnalysis::CloseRow(TTable& t) {
    out_.maxColumns = std::max(out_.maxColumns, t.column);
    for (const TTable::Open& o : t.rowCells)
        for (int k = 1; k < o.rowspan; ++k) t.covered.insert({t.row + k, o.column});
    t.rowCells.clear();
}

void TAnalysis::CellRecord(const std::string& tag, const std::string& name) {
    const bool inRecords = counter_ < kTDParmCount;
    if (!inRecords) Log("セル " + std::to_string(counter_) + " はセルの記録を超えます (読み飛ばし)");
    TTDParm scratch;
    // A cell past the last record is still read, into a scratch record, so that span_ and the row
    // spans stay right for the cells after it.
    TTDParm& rec = inRecords ? out_.arTDParm[static_cast<std::size_t>(counter_)] : scratch;
    InitTDParm(rec, Cur().row, Cur().column);
    rec.td = name == "th" ? 0 : 1;
    std::string v;
    // Values compare without regard to case.
    auto value = [&tag](const char* attr, std::string& v) {
        if (!AttrOf(attr, tag, v)) return false;
        v = JLowerCase(v);
        return true;
    };
    int colspan = 1, rowspan = 1;
    if (value("colspan", v)) {
        // Zero and negative spans count as 1, so the next cell always moves on by at least one
        // column.
        colspan = std::max(1, StrToIntDef(v, 1));
        rec.colspan = colspan;
        span_ = colspan;
    }
    if (value("rowspan", v)) {
        rowspan = std::max(1, StrToIntDef(v, 1));
        rec.rowspan = rowspan;
    }
    if (value("width", v) && StrToIntDef(v, 0) != 0) rec.iwid = StrToIntDef(v, 0);
    if (value("height", v) && StrToIntDef(v, 0) != 0) rec.ihei = StrToIntDef(v, 0);
    // Stores the position of the word in its list, counted from 1: valign "middle" gives 2. A word
    // not in the list is logged, and the field keeps what InitTDParm gave it.
    auto pick = [&](const char* attr, const char* const* words, int& field) {
        if (!value(attr, v)) return;
        for (int k = 0; k < 3; ++k)
            if (v == words[k]) {
                field = k + 1;
                return;
            }
        Log("********** ERROR ***:" + std::string(attr) + "=" + v);
    };
    static const char* const vWords[3] = {"top", "middle", "bottom"};
    static const char* const hWords[3] = {"left", "center", "right"};
    pick("valign", vWords, rec.valign);
    pick("align", hWords, rec.align);
    if (value("nowrap", v) && StrToIntDef(v, 0) != 0) rec.nowrap = 1;
    Cur().rowCells.push_back({Cur().column, rowspan, counter_});
}

// Handles row and cell tags; true means the tag is used up, false passes it on to the item rules.
// `lower` is just the tag's name, and a table must be open, since Cur() is used.
bool TAnalysis::TreatTable(const std::string& text, const std::string& tag, const std::string& lower) {
    const std::string& name = lower;
    if (name == "/tr") return true;
    if (name == "tr") {
        TTable& t = Cur();
        // Has to come before the row number goes up, because the row spans are counted from the
        // row being closed.
        CloseRow(t);
        t.column = 0;
        span_ = 1;
        ++t.row;
        ++t.rows;
        const std::string attrs = JLowerCase(TagAttrs(tag));
        // A row's attributes are kept in an Output item; the column was just reset, so it stands
        // at column 0, ahead of the row's cells.
        if (!attrs.empty()) {
            label_ += text;
            buf_.fill(std::string());
            buf_[FM_TYPE] = "Output";
            buf_[FM_VALUE] = attrs;
            buf_[FM_ZOKUSEI] = ATTR_TABLE_TAG;
            buf_[FM_FILE] = "0";
            AddItem();
        }
        return true;
    }
    if (name == "td" || name == "th") {
        TTable& t = Cur();
        label_ += text;
        // Moves on by the previous cell's span. After a first cell with colspan 2 in column 1, the
        // next one stands in column 3, and the cell counter also rises by 2.
        t.column += span_;
        counter_ += span_;
        // Passes over places taken by a cell from above: if the first cell of row 1 has row span
        // 2, the first cell of row 2 lands in column 2. The counter moves along with the column.
        while (t.covered.count({t.row, t.column}) && counter_ < kTDParmCount) {
            ++t.column;
            ++counter_;
        }
        // Numbers below 4 are not given to table cells: the first cell would come out as 2 and is
        // raised to 4.
        counter_ = std::max(counter_, 4);
        // Reset before CellRecord, which sets it again if this cell has a colspan.
        span_ = 1;
        cellParm_ = TagAttrs(tag);
        CellRecord(tag, name);
        return true;
    }
    if (name == "/td" || name == "/th") {
        WriteLabel(text);
        // Whatever the cell held has been stored by now; clearing this keeps text outside the cell
        // from making an empty label.
        cellParm_.clear();
        return true;
    }
    return false;
}

// ---- Items ------------------------------------------------------------------------------

void TAnalysis::DealSelect(const std::string& tag) {
    std::string name = Attr("name", tag);
    if (name.empty()) name = std::to_string(count_);
    const std::string size = Attr("size", tag);
    int group = count_ + 1;
    // A Select with the name of an earlier one shares that one's group number, so their options
    // belong together.
    for (int i = 1; i <= out_.glCount; ++i) {
        const TArFormData& r = out_.arForm[static_cast<std::size_t>(i)];
        if (KindOf(r[FM_TYPE]) == KIND_SELECT && r[FM_VALUE] == name) {
            group = StrToIntDef(r[FM_HAICHI], i);
            break;
        }
    }
    // Takes the whole list in one go and moves pos_ behind it, so the option tags never reach the
    // loop in Run.
    const std::string body = TakeUpTo("</select>");
    std::vector<std::pair<std::string, bool>> options;
    std::size_t p = FindTagCI(body, "<option", 0);
    while (p != std::string::npos) {
        const std::size_t next = FindTagCI(body, "<option", p + 7);
        const std::string piece = body.substr(p, next == std::string::npos ? std::string::npos : next - p);
        const std::size_t gt = piece.find('>');
        const std::string otag = piece.substr(0, gt);
        std::string text = gt == std::string::npos ? std::string() : piece.substr(gt + 1);
        // The text ends at the first closing tag. `<option value=1 selected>Tokyo</option>` gives
        // the pair Tokyo, true.
        const std::size_t endTag = text.find("</");
        if (endTag != std::string::npos) text.erase(endTag);
        options.push_back({Trimmed(RemoveCRLF(text)), FindCI("selected", otag) != std::string::npos});
        p = next;
    }
    const std::string gtext = std::to_string(group);
    // Mode 0, or a list of at most selectMax options, becomes one Select row followed by one
    // Option row each, joined by the group number in FM_HAICHI. AddItem clears buf_, so every
    // column is set again for each option. Longer lists in the other modes leave a Select row
    // alone and move their options to a file.
    if (s_.selectMode == 0 || static_cast<int>(options.size()) <= s_.selectMax) {
        buf_.fill(std::string());
        buf_[FM_TYPE] = "Select";
        buf_[FM_VALUE] = name;
        buf_[FM_HAICHI] = gtext;
        AddItem();
        for (const auto& o : options) {
            buf_[FM_TYPE] = "Option";
            buf_[FM_VALUE] = o.first;
            buf_[FM_INIT] = o.second ? "on" : "";
            buf_[FM_HAICHI] = gtext;
            AddItem();
        }
        return;
    }
    buf_.fill(std::string());
    buf_[FM_TYPE] = "Select";
    buf_[FM_HAICHI] = gtext;
    buf_[FM_INIT] = size;
    std::string text;
    // Mode 3 writes a plain data file, one option a line, with a tab and "on" after the selected
    // ones.
    if (s_.selectMode == 3) {
        const std::string base = in_.entry + "_" + gtext;
        buf_[FM_VALUE] = base;
        buf_[FM_ZOKUSEI] = ATTR_DATA_FILE;
        for (const auto& o : options) text += o.first + (o.second ? "\ton" : "") + "\r\n";
        out_.files.push_back({pfs::Join(pfs::Join(in_.userDir, "Data"), base + ".dat"), text, false, true});
    } else {
        std::string base = in_.entry + "_" + name;
        // The name comes from the page and would become part of a path, so one that does not make
        // a bare file name is replaced by the group number.
        if (!pfs::IsBareName(base)) {
            Log("選択肢の名前がファイル名になりません: " + name);
            base = in_.entry + "_" + gtext;
        }
        buf_[FM_VALUE] = base;
        buf_[FM_ZOKUSEI] = s_.selectMode == 2 ? ATTR_MODULE : ATTR_ENTRY;
        text = "001\tSelect\t" + gtext + "\t" + name + "\r\n";
        int line = 2;
        char num[16];
        for (const auto& o : options) {
            std::snprintf(num, sizeof num, "%3.3d", line++);
            text += std::string(num) + "\tOption\t" + gtext + "\t" + o.first + (o.second ? "\ton" : "") + "\r\n";
        }
        const std::string dir = s_.selectMode == 2 ? in_.moduleDir : pfs::Join(in_.userDir, "Entry");
        out_.files.push_back({pfs::Join(dir, base + ".ent"), text, true, true});
    }
    AddItem();
}

void TAnalysis::DealInput(const std::string& text, const std::string& tag) {
    const std::string type = JLowerCase(Attr("type", tag));
    // With this setting hidden fields are left out, but the text before them stays pending for the
    // next label.
    if (type == "hidden" && s_.hidden) {
        label_ += text;
        return;
    }
    WriteLabel(text);
    buf_.fill(std::string());
    // A missing type, or one not listed below, stays a plain Text item.
    std::string kind = "Text", attr;
    if (type == "radio") {
        kind = "Radio";
    } else if (type == "checkbox") {
        kind = "Check";
    } else if (type == "submit" || type == "image") {
        kind = "Submit";
    } else if (type == "reset") {
        kind = "Submit";
        attr = ATTR_RESET;
    } else if (type == "hidden") {
        attr = ATTR_HIDDEN;
    } else if (type == "password") {
        attr = ATTR_PASSWORD_WIDE;
    } else if (type == "file") {
        attr = ATTR_UPLOAD;
    }
    buf_[FM_TYPE] = kind;
    buf_[FM_ZOKUSEI] = attr;
    const TItemKind input = KindOf(kind);
    if (input != KIND_CHECK && input != KIND_RADIO) buf_[FM_VALUE] = Trimmed(Attr("value", tag));
    const bool checked = FindCI("checked", tag) != std::string::npos;
    if (checked) buf_[FM_INIT] = "on";
    std::string v;
    if (AttrOf("size", tag, v)) buf_[FM_INIT] = v;
    if (AttrOf("maxlength", tag, v)) buf_[FM_CONT] = v;
    if (AttrOf("align", tag, v)) buf_[FM_HAICHI] = v;
    if (AttrOf("color", tag, v)) buf_[FM_OPTION] = v;
    // Kept for RewriteElements, which finds a check box by this name and clears the value when it
    // is done.
    if (input == KIND_CHECK && s_.elements) buf_[FM_VALUE] = Attr("name", tag);
    if (input == KIND_RADIO) {
        std::string name = Attr("name", tag);
        if (name.empty()) name = std::to_string(count_ + 1);
        int group = 0;
        // Radio buttons of one name share a RdGrp item, looked up among the stored rows; the first
        // button of a name creates it just ahead of itself.
        for (int i = 1; i <= out_.glCount; ++i) {
            const TArFormData& r = out_.arForm[static_cast<std::size_t>(i)];
            if (KindOf(r[FM_TYPE]) == KIND_RDGRP && r[FM_VALUE] == name) {
                group = i;
                break;
            }
        }
        if (group == 0) {
            // Built apart from buf_, which already holds the radio button and must survive until
            // AddItem below.
            TArFormData g{};
            g[FM_TYPE] = "RdGrp";
            g[FM_VALUE] = name;
            Place(g);
            group = count_ + 1;
            AddForm(g);
        }
        buf_[FM_HAICHI] = std::to_string(group);
        // Set once more because a size attribute may have replaced the mark in FM_INIT; FM_HAICHI
        // above likewise replaces an align.
        buf_[FM_INIT] = checked ? "on" : "";
    }
    AddItem();
}

void TAnalysis::DealImage(const std::string& tag) {
    // The picture's width and height go into FM_INIT and FM_CONT: `<img src=a.gif width=40
    // height=20>` stores a.gif, 40 and 20.
    buf_.fill(std::string());
    buf_[FM_TYPE] = "Image";
    buf_[FM_VALUE] = Attr("src", tag);
    buf_[FM_OPTION] = Attr("alt", tag);
    buf_[FM_INIT] = Attr("width", tag);
    buf_[FM_CONT] = Attr("height", tag);
    std::string rest;
    for (const char* n : {"align", "hspace", "vspace", "lowsrc", "usemap", "ismap"}) rest += Attr(n, tag);
    buf_[FM_KANREN] = rest;
    AddItem();
}

// True when the tag made an item or was dealt with; on false Run hands the same text and tag to
// LabelRule.
bool TAnalysis::TreatItemTag(const std::string& text, const std::string& tag, const std::string& lower) {
    const std::string& name = lower;
    if (name == "select") {
        WriteLabel(text);
        DealSelect(tag);
        return true;
    }
    if (name == "input") {
        DealInput(text, tag);
        return true;
    }
    if (name == "textarea") {
        // The text before the field is stored first so that the items keep the page's order.
        WriteLabel(text);
        buf_.fill(std::string());
        buf_[FM_TYPE] = "Memo";
        buf_[FM_VALUE] = Trimmed(TakeUpTo("</textarea>"));
        buf_[FM_INIT] = Attr("rows", tag);
        buf_[FM_CONT] = Attr("cols", tag);
        AddItem();
        return true;
    }
    if (name == "img") {
        // The text in front of a picture finishes a radio button's label if one is open; otherwise
        // it stays pending and is not stored ahead of the picture.
        if (!RadioLabel(text, std::string(), std::string())) label_ += text;
        DealImage(tag);
        return true;
    }
    return false;
}

// ---- The tag loop ----------------------------------------------------------------------

bool TAnalysis::Run() {
    page_ = in_.page;
    end_ = page_.size();
    out_.status = "分析中....";
    std::string text, tag;
    while (pos_ < end_) {
        // The breaks here and below leave the loop but not the method: the pending label is still
        // stored and Run returns true, so a caller learns of a stop from out_.stopped and the
        // messages.
        if (count_ >= limit_) {
            Message("MAX Count Over" + std::to_string(count_));
            break;
        }
        if (out_.tagCounter > s_.tagLimit) {
            Message("MAX Item Over" + std::to_string(out_.tagCounter));
            break;
        }
        out_.status = "分析中....  " + std::to_string(out_.tagCounter);
        if (in_.progress && !in_.progress(out_.status, out_.tagCounter)) {
            out_.stopped = true;
            Log("解析中止");
            break;
        }
        GetNextTagAt(0, page_, pos_, text, tag);
        ++out_.tagCounter;
        auto hasBreak = [](const std::string& t) {
            return t.find('\n') != std::string::npos || t.find('\r') != std::string::npos;
        };
        if (hasBreak(text)) text = RemoveCRLF(text);
        if (hasBreak(tag)) tag = RemoveCRLF(tag);
        // A lone &nbsp; is mere filler for an empty cell and counts as no text.
        if (text == "&nbsp;") text.clear();
        if (tag.empty() && text.empty()) continue;
        // Only the name is lower-cased here; the rules that compare values
        // lower-case the values they read.
        const std::string lower = JLowerCase(TagName(tag));
        const std::string& name = lower;
        // Until the chosen form begins, only the head, the body and the forms are looked at; all
        // other text and tags are dropped.
        if (!inForm_) {
            if (Begins(lower, "head")) {
                DealHead();
            } else if (Begins(lower, "body")) {
                DealBody(tag);
            } else if (Begins(lower, "form")) {
                ++forms_;
                if (forms_ == s_.formNumber) {
                    inForm_ = true;
                    out_.formFound = true;
                    Log("Form Begin");
                    // Nothing after the form is read.
                    const std::size_t e = FindTagCI(page_, "</form>", pos_);
                    // page_ itself is cut, not just end_, because the searches for end tags run
                    // over page_ and could otherwise find one behind the form. Without "</form>"
                    // the rest of the page is read.
                    if (e != std::string::npos) page_ = page_.substr(0, e);
                    end_ = page_.size();
                } else {
                    // A form that was not chosen is skipped whole, so its tags are not taken for
                    // others.
                    TakeUpTo("</form>");
                }
            }
            continue;
        }
        // Tested ahead of the table rules, so that a table inside a cell opens a nested one.
        if (name == "table") {
            if (!DealTable(text, tag, lower)) return false;
            continue;
        }
        if (cur_ > 0) {
            if (name == "tbody" || name == "/tbody") continue;
            if (name == "/table") {
                // The last text is stored while cur_ still names this table. After that the parent
                // becomes current, and lastClosed_ gives items outside all tables the number they
                // refer to.
                WriteLabel(text);
                CloseRow(Cur());
                lastClosed_ = cur_;
                cur_ = Cur().parent;
                continue;
            }
            if (TreatTable(text, tag, lower)) continue;
        }
        if (!TreatItemTag(text, tag, lower)) LabelRule(text, tag, lower);
    }
    // Text after the last tag has no later tag that would store it.
    WriteLabel(std::string());
    if (!s_.base && in_.http) Prop(2, "<BASE>HREF", GetURLDir(in_.url) + "/");
    out_.status = "分析完了  :" + std::to_string(out_.tagCounter) + "   glct:" + std::to_string(out_.glCount);
    Log(out_.status);
    return true;
}

}  // namespace

bool Bunseki(const TKaisekiInput& in, TKaisekiResult& out) {
    // Must come before TAnalysis is made, whose constructor clears the item rows of this very
    // object. False comes back only when there are too many tables; a page without the chosen form
    // also gives true, with formFound not set.
    out = TKaisekiResult{};
    TAnalysis a(in, out);
    return a.Run();
}

std::string SetCharsetSjis(const std::string& text) {
    // Replaces the name up to the next double quote: `charset=EUC-JP">` becomes
    // `charset=Shift_JIS">`. Only the first "charset=" is changed.
    const std::size_t c = text.find("charset=");
    if (c == std::string::npos) return text;
    const std::size_t q = text.find('"', c);
    return text.substr(0, c) + "charset=Shift_JIS" + (q == std::string::npos ? std::string() : text.substr(q));
}

void RewriteElements(std::string& text, TArForm& items, int count, std::vector<std::string>& log) {
    auto fieldOf = [&](const std::string& name, std::string& field) {
        for (int i = 1; i <= count; ++i) {
            const std::string& v = items[static_cast<std::size_t>(i)][FM_VALUE];
            // Compares the part before the first underscore, so the value "color_1" answers to
            // "color"; a value without one is compared whole. The first matching item wins.
            if (v.substr(0, v.find('_')) == name) {
                field = GetNameField(i, "", items[static_cast<std::size_t>(i)][FM_TYPE]);
                return true;
            }
        }
        return false;
    };
    auto rewrite = [&](std::string& s) {
        std::size_t p = 0;
        while ((p = s.find("elements[", p)) != std::string::npos) {
            const std::size_t open = p + 9;
            // An index without quotes, such as elements[0], is left as it stands.
            if (open >= s.size() || (s[open] != '"' && s[open] != '\'')) {
                p = open;
                continue;
            }
            const std::size_t close = s.find(s[open], open + 1);
            if (close == std::string::npos) break;
            const std::string name = s.substr(open + 1, close - open - 1);
            std::string field;
            if (fieldOf(name, field)) {
                const std::string quoted = "'" + field + "'";
                s.replace(open, close - open + 1, quoted);
                // Goes on behind the inserted name, so replaced text is never searched again.
                p = open + quoted.size();
            } else {
                log.push_back("elements unmatch " + name);
                p = close + 1;
            }
        }
    };
    rewrite(text);
    for (int i = 1; i <= count; ++i) rewrite(items[static_cast<std::size_t>(i)][FM_CONT]);
    // Has to wait until the page and all items are rewritten, since fieldOf finds check boxes by
    // these values.
    for (int i = 1; i <= count; ++i)
        if (KindOf(items[static_cast<std::size_t>(i)][FM_TYPE]) == KIND_CHECK) items[static_cast<std::size_t>(i)][FM_VALUE].clear();
}

std::string KaisekiEmbedDir(const TKaisekiInput& in) {
    return pfs::Join(in.userDir, in.settings.kumikomiDir);
}

void KaisekiHannei(const TKaisekiInput& in, TKaisekiResult& out, const std::string& header, bool withHeader) {
    // Works on a copy; the page in `in` stays as it was read. The results are only queued here,
    // and RewriteElements may change the items in `out`.
    std::string text = SetCharsetSjis(in.page);
    if (in.settings.elements) RewriteElements(text, out.arForm, out.glCount, out.log);
    const std::string dir = KaisekiEmbedDir(in);
    const std::string htm = in.entry + ".htm";
    out.files.push_back({pfs::Join(dir, htm), text, false});
    if (withHeader) out.files.push_back({pfs::Join(dir, in.entry + ".txt"), header, false});
    out.props.push_back({2, "組込HTML_DIR", in.settings.kumikomiDir});
    out.props.push_back({2, "組込HTML", htm});
    out.props.push_back({2, "組込位置", std::to_string(in.settings.formNumber)});
    // The entry's own name is proposed for the data file only if no such file exists yet.
    if (!pfs::Exists(pfs::Join(pfs::Join(in.userDir, "Data"), in.entry + ".dat")))
        out.props.push_back({1, "保存ファイル名１", in.entry});
}

bool WriteKaisekiFiles(const std::vector<TKaisekiFile>& files,
                       const std::function<bool(const std::string& path)>& confirm,
                       std::vector<std::string>& failures, std::vector<std::string>* optionFailures) {
    bool ok = true;
    for (const TKaisekiFile& f : files) {
        // An existing file that needs asking is left alone when the answer is no or no `confirm`
        // was given; this does not count as a failure.
        if (f.ask && pfs::Exists(f.path) && !(confirm && confirm(f.path))) continue;
        std::string err;
        // Writing is tried only once the folder is there. A failure is noted and the remaining
        // files are still written; options go to their own list if the caller gave one.
        if (!pfs::MakeDirs(pfs::DirName(f.path), &err) || !pfs::WriteFileAtomic(f.path, f.text, &err)) {
            if (f.selectOption)
                (optionFailures ? *optionFailures : failures).push_back("エラー(Select-Option) Cannot Write " + f.path);
            else
                failures.push_back("Cannot Write " + f.path);
            ok = false;
        }
    }
    return ok;
}

std::string PageToSjis(const std::string& bytes, const std::string& contentType, std::vector<std::string>& log) {
    auto charsetOf = [](const std::string& s, std::size_t limit) {
        // `limit` bounds where "charset=" must stand in full; the name after it may run on.
        // `charset="UTF-8"` gives utf-8, the opening quote being skipped and the closing one
        // ending the name.
        const std::size_t c = FindCI("charset=", s.substr(0, limit));
        if (c == std::string::npos) return std::string();
        std::size_t b = c + 8;
        while (b < s.size() && (s[b] == '"' || s[b] == '\'' || s[b] == ' ')) ++b;
        std::size_t e = b;
        while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '-' || s[e] == '_')) ++e;
        return JLowerCase(s.substr(b, e - b));
    };
    // The content type passed in goes before the page's own declaration, looked for in the first
    // 4096 bytes; a UTF-8 byte order mark decides only when both are silent.
    std::string cs = charsetOf(contentType, contentType.size());
    if (cs.empty()) cs = charsetOf(bytes, std::min<std::size_t>(bytes.size(), 4096));
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (cs.empty() && bom) cs = "utf-8";
    if (cs == "utf-8" || cs == "utf8") {
        int replaced = 0;
        // The three bytes of the mark are taken off so that they do not end up as text in front of
        // the page.
        std::string out = enc::FromUtf8Geta(bom ? bytes.substr(3) : bytes, &replaced);
        if (replaced > 0) log.push_back("Shift_JIS にない文字 " + std::to_string(replaced) + " 個を 〓 にしました");
        return out;
    }
    if (cs == "euc-jp" || cs == "x-euc-jp") return EucToSjis(bytes);
    if (cs == "iso-2022-jp") return JisToSjis(bytes);
    if (!cs.empty()) return bytes;  // Shift_JIS and its names, and single-byte sets
    return ConvertJCode(bytes, kJcSjis);
}
