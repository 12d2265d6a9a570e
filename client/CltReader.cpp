/*
 * Turns the text of a ".clt" file into one TCltDef in a single pass over its lines plus a closing
 * step. ReadCltFile loads the text, ReadCltText resets the model and hands the lines one by one to
 * TReader::Line, which picks a handler by the line's beginning or keyword. The handlers append
 * controls and fill the item table and its side tables, numbering things with running counters, so
 * line order matters: an Option needs its Select before it, a Radio its RdGrp. Slot links and
 * "NOLIST" marks are just collected on the way, since they may point at later lines, and
 * TReader::Finish resolves them after the last one.
 */
#include "client/CltReader.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/ColorText.h"
#include "shared/core/EntryLines.h"
#include "shared/core/FmCheck.h"
#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

// The codes with a password check share the number of their plain counterparts, so the result
// cannot tell them apart; SetButtonVisible tests the code itself for that.
int ActionButtonKind(int code) {
    switch (code) {
        case AttrNumber(ATTR_CALL): case AttrNumber(ATTR_CALL_MATCH): case AttrNumber(ATTR_CALL_2ND): return 1;
        case AttrNumber(ATTR_REGISTER): return 2;
        case AttrNumber(ATTR_REGISTER_OR_CHANGE): case AttrNumber(ATTR_CHANGE_MATCH): return 3;
        case AttrNumber(ATTR_CHANGE): return 4;
        case AttrNumber(ATTR_DELETE): case AttrNumber(ATTR_DELETE_MATCH): return 5;
        case AttrNumber(ATTR_CONFIRM): case AttrNumber(ATTR_RECORD_LIST): case AttrNumber(ATTR_SEARCH):
        case AttrNumber(ATTR_SORT_LIST): case AttrNumber(ATTR_SEARCH_OLD): return 6;
        default: return 0;  // 40, 42 and codes not listed
    }
}

// Flags are set and never cleared, so the calls for several lines add up in any order.
// ATTR_CHANGE_MATCH, for example, is kind 3 and leaves touroku, henkou and passChange set.
void SetButtonVisible(int code, TCltButtons& b) {
    switch (ActionButtonKind(code)) {
        case 1: b.yobidashi = true; break;
        case 2: b.touroku = true; break;
        case 3: b.touroku = b.henkou = true; break;
        case 4: b.henkou = true; break;
        case 5: b.sakujo = true; break;
        case 6: b.dbKensaku = true; break;
        default: break;
    }
    if (code == AttrNumber(ATTR_CALL_MATCH)) b.passCall = true;
    if (code == AttrNumber(ATTR_DELETE_MATCH)) b.passDelete = true;
    if (code == AttrNumber(ATTR_CHANGE_MATCH)) b.passChange = true;
}

// Column c belongs to item c + 1, so c = 2 looks at columns[2] and hidden[3]. Both sizes are
// tested because the two tables grow from different lines and either may be the shorter. A
// negative column counts as hidden, one beyond both tables as shown.
bool TCltDef::ColumnHidden(int c) const {
    if (c < 0) return true;
    if (c < static_cast<int>(columns.size()) && columns[c].excluded) return true;
    return c + 1 < static_cast<int>(hidden.size()) && hidden[c + 1];
}

int TCltDef::Count(TCtl kind) const {
    return static_cast<int>(std::count_if(controls.begin(), controls.end(),
                                          [kind](const TCltControl& c) { return c.kind == kind; }));
}

std::string CltFilePath(const std::string& programDir, const std::string& userDir,
                        const std::string& entry) {
    const std::string own = pfs::Join(programDir, entry + ".clt");
    if (pfs::IsFile(own)) return own;
    // Returned without a test that it exists; ReadCltFile reports a missing file.
    return pfs::Join(pfs::Join(userDir, "DB"), entry + ".clt");
}

namespace {

// What a control shows of its designed value: nothing for a variable
// ("$...", filled in later) or a record field the designer names ("%name",
// the record's); else the value.
std::string ShownValue(const std::string& value) {
    return !value.empty() && (value[0] == '$' || value[0] == '%') ? std::string() : value;
}

// Fields of one line; F(i) is field i (1-based), empty when missing.
struct TFields {
    // Refers to the line's own fields, so a TFields must not outlive its TCltLine.
    const std::vector<std::string>& f;
    explicit TFields(const TCltLine& line) : f(line.fields) {}
    std::string F(int i) const { return i >= 1 && i <= static_cast<int>(f.size()) ? f[i - 1] : std::string(); }
    int Int(int i, int def) const { return StrToIntDef(JTrim(F(i)), def); }
    bool On(int i) const { return F(i) == "on"; }
    // Everything from field i on, joined by TAB.
    std::string From(int i) const {
        std::string out;
        // The separator goes before each field but the first: with fields a, b, c, From(2) gives b
        // TAB c. A start beyond the last field gives an empty text.
        for (int k = i; k <= static_cast<int>(f.size()); ++k) out += (k > i ? "\t" : "") + f[k - 1];
        return out;
    }
    // The file writes height before width. A missing number becomes 10, the same as TGeometry's
    // own defaults.
    TGeometry Geom(int first) const {
        TGeometry g;
        g.left = Int(first, 10);
        g.top = Int(first + 1, 10);
        g.height = Int(first + 2, 10);
        g.width = Int(first + 3, 10);
        return g;
    }
};

// Drops one leading "%" and no more; a text without it is taken as it stands.
std::string Relation(const std::string& text) {
    return !text.empty() && text[0] == '%' ? text.substr(1) : text;
}

unsigned Attribute(const std::string& text) {
    int n = 0;
    // Testing n > 0 before the cast keeps "-1" from becoming a huge unsigned number; it reads as
    // 0, like a text that is no number.
    return TryStrToInt(JTrim(text), n) && n > 0 ? static_cast<unsigned>(n) : 0;
}

// Holds references to the options and the model, so both must outlive it. The counters and slot
// tables start empty and are not reset, so each file needs a reader of its own.
class TReader {
public:
    TReader(const TCltReadOptions& o, TCltDef& d) : opt_(o), def_(d) {}

    void Line(const TCltLine& line);
    void Finish();

private:
    void Log(const std::string& text) const {
        if (opt_.log) opt_.log(text);
    }
    // The item number of field `i`; 0 (logged, the line ignored) when it is
    // not from 1 to kMaxItems.
    int Item(const TFields& t, int i, const char* keyword);
    void Grow(int item);
    // Item `item`'s record afresh: its kind, its control's number and the
    // next list position.
    TArKoumoku& NewItem(int item, int kind, int control);
    TCltControl& Add(TCtl kind, const TGeometry& g);
    void Disp(const TFields& t);
    void DbType(const TFields& t);
    // A Control or System line (`control`), or a Text or Output line.
    void OneLine(const TFields& t, const std::string& keyword, bool control, TItemKind kind);
    // The lines known by their beginning: true when `line` is one.
    bool PrefixLine(const TCltLine& line, const TFields& t);
    void ListOn(const TFields& t);
    void Memo(const TFields& t);
    void Check(const TFields& t);
    void Label(const TFields& t);
    void Image(const TFields& t);
    void Choice(const TFields& t, const std::string& keyword, TItemKind kind);
    void Radio(const TFields& t);
    std::string Password(const std::string& stored) const;

    const TCltReadOptions& opt_;
    TCltDef& def_;
    int lineInputs_ = 0;  // one-line inputs so far
    int dataItems_ = 0;   // data items so far (list positions)
    int buttons_ = 0;     // picture buttons so far
    // An index and not a pointer, because controls may move in memory when it grows.
    int lastSelect_ = -1; // index in controls of the last Select
    // Collected by PrefixLine and applied in Finish, as a "disp" line may still follow.
    std::vector<int> noList_;                // "NOLIST" item numbers (column + 1)
    std::vector<int> textSlot_;              // Text slot -> item
    std::vector<std::pair<int, int>> imageSlot_;  // Image slot -> (item, picture)
    std::vector<std::pair<int, int>> imagePartnerSlot_;  // picture -> partner Text slot
};

// A result above 0 promises that the item table and its side tables reach that item, so the
// handlers index them without further tests.
int TReader::Item(const TFields& t, int i, const char* keyword) {
    int n = 0;
    if (!TryStrToInt(JTrim(t.F(i)), n) || n < 1 || n > kMaxItems) {
        Log(std::string(" 項目番号エラー(") + keyword + "): " + t.F(i));
        return 0;
    }
    Grow(n);
    return n;
}

void TReader::Grow(int item) {
    // The tables are sized highest item + 2, which ItemMax() relies on: item 5 makes the size 7,
    // and 7 - 2 gives 5 back.
    const std::size_t n = static_cast<std::size_t>(item) + 2;
    // Testing one table is enough because all five are resized together, here and in ReadCltText.
    if (def_.items.size() < n) {
        def_.items.resize(n);
        def_.zokusei.resize(n);
        def_.initial.resize(n);
        def_.hidden.resize(n);
        def_.doubleByte.resize(n);
    }
}

// A second line with the same item number replaces the record and takes another list position,
// while the earlier line's control stays in controls. The side tables are not reset, so a
// double-byte mark set by an earlier "disp" line survives. The returned reference holds until the
// item table grows.
TArKoumoku& TReader::NewItem(int item, int kind, int control) {
    TArKoumoku& k = def_.items[item];
    k = TArKoumoku();
    k.kind = kind;
    k.control = control;
    k.listPos = dataItems_++;
    return k;
}

TCltControl& TReader::Add(TCtl kind, const TGeometry& g) {
    TCltControl c;
    c.kind = kind;
    // Counted before the control is appended, so the first of a kind gets 0.
    c.number = def_.Count(kind);
    c.geom = g;
    def_.controls.push_back(c);
    // Valid until the next Add, which may move the controls.
    return def_.controls.back();
}

void TReader::Line(const TCltLine& line) {
    if (line.Count() == 1 && line.Field(1).empty()) return;
    const TFields t(line);
    if (PrefixLine(line, t)) return;
    const std::string& kw = t.f[0];
    if (kw == clt::kSysInfo) return;
    if (kw == clt::kListOn) return ListOn(t);
    if (kw == clt::kDbType) return DbType(t);
    if (kw == clt::kApInfo) {
        def_.appName = t.F(clt::apinfo::Title);
        std::string digits;
        TColor c = 0;
        def_.hasAppColor = ConvColorTextToWin(t.F(clt::apinfo::Color), c, digits);
        // Stored whether or not the conversion worked; hasAppColor tells if it may be used.
        def_.appColor = c;
        return;
    }
    // The count is logged and not used for sizing, as the tables grow with the item numbers met.
    if (kw == clt::kItemCnt) {
        Log(" ITEMCNT " + t.From(clt::itemcnt::MaxGroup));
        return;
    }
    if (kw == clt::kTlPanel) {
        TCltControl& p = Add(TCtl::CellPanel, t.Geom(clt::tlpanel::Left));
        // Cell panels are tagged from 1: the first, number 0, gets tag 1.
        p.tag = p.number + 1;
        std::string digits;
        TColor c = 0;
        p.hasColor = ConvColorTextToWin("#" + t.From(clt::tlpanel::Color), c, digits);
        p.color = c;
        p.raised = opt_.frameLines;
        return;
    }
    if (kw == clt::kControl) return OneLine(t, kw, true, KIND_SYSTEM);
    // The item lines carry their kind's keyword.
    switch (const TItemKind kind = KindOf(kw)) {
        case KIND_SYSTEM: return OneLine(t, kw, true, kind);
        case KIND_TEXT:
        case KIND_OUTPUT: return OneLine(t, kw, false, kind);
        case KIND_MEMO: return Memo(t);
        case KIND_LABEL: return Label(t);
        case KIND_CHECK: return Check(t);
        case KIND_SELECT:
        case KIND_RDGRP: return Choice(t, kw, kind);
        case KIND_OPTION:
            // An Option goes to the latest Select, even when lines of other kinds stand between
            // them. One before the first Select, or with an empty value, is logged and dropped.
            if (lastSelect_ < 0 || t.F(clt::option::Value).empty()) {
                Log(" Option ignored");
                return;
            }
            def_.controls[lastSelect_].choices.push_back(t.F(clt::option::Value));
            return;
        case KIND_RADIO: return Radio(t);
        // A Submit line makes no control and takes no item number; it just enables command
        // buttons.
        case KIND_SUBMIT: SetButtonVisible(t.Int(clt::submit::Action, 0), def_.buttons); return;
        case KIND_IMAGE: return Image(t);
        case KIND_NONE:
        case KIND_PATTERN:
        case KIND_MODULE:
        case KIND_LABELTX:
        case KIND_PASSWORD: return;  // no line of the file
    }
}

bool TReader::PrefixLine(const TCltLine& line, const TFields& t) {
    if (line.StartsWith(clt::kDisp)) {
        Disp(t);
        return true;
    }
    if (line.StartsWith(clt::kGrid)) {
        // Only a column read so far takes the width.
        const int c = t.Int(clt::grid::Column, -1);
        if (c >= 0 && c < static_cast<int>(def_.columns.size())) def_.columns[c].width = t.Int(clt::grid::Width, 0);
        else Log(" GRID ignored " + t.F(clt::grid::Column));
        return true;
    }
    if (line.StartsWith(clt::kFormSize)) {
        def_.formWidth = t.Int(clt::formsize::Width, 0);
        def_.formHeight = t.Int(clt::formsize::Height, 0);
        def_.bodyHeight = t.Int(clt::formsize::BodyHeight, 0);
        def_.noteHeight = t.Int(clt::formsize::NoteHeight, 0);
        return true;
    }
    if (line.StartsWith(clt::kNoList)) {
        // Numbers up to the highest item read so far mark their columns.
        std::string rest = t.From(clt::nolist::Items);
        // Relies on GetToken taking the piece it returns off the rest. Empty pieces are passed
        // over silently: "3;;x" marks 3 if item 3 is within range, skips the gap and logs x.
        while (!rest.empty()) {
            const std::string number = JTrim(GetToken(";", rest));
            int n = 0;
            if (TryStrToInt(number, n) && n >= 1 && n <= def_.ItemMax()) noList_.push_back(n);
            else if (!number.empty()) Log(" NOLIST ignored " + number);
        }
        return true;
    }
    return false;
}

void TReader::ListOn(const TFields& t) {
    // Just the exact text "1" hides the list; a missing flag shows it.
    def_.listOn = t.F(clt::liston::Hidden) != "1";
    // A later "LISTON" line replaces the columns of an earlier one.
    def_.listOnColumns.clear();
    for (int i = clt::liston::FirstColumn; i <= static_cast<int>(t.f.size()); ++i) {
        std::string rest = t.F(i);
        TListColumn col;
        col.caption = GetToken("!", rest);
        // A field "Name!40" gives the width 80; with a width that is missing or no number it is 2
        // * 30 = 60.
        col.width = 2 * StrToIntDef(JTrim(rest), 30);
        def_.listOnColumns.push_back(col);
    }
    // The first column has a fixed width, whatever the line says, so this must come after the
    // loop.
    if (!def_.listOnColumns.empty()) def_.listOnColumns[0].width = 32;
}

void TReader::Memo(const TFields& t) {
    namespace F = clt::memo;
    const int item = Item(t, F::Field, "Memo");
    // Leaving before Add keeps a refused line from creating a control without an item record; the
    // other item handlers do the same.
    if (!item) return;
    TCltControl& c = Add(TCtl::Memo, t.Geom(F::Left));
    c.tag = c.item = item;
    // Comes after Add, which gives the control the number that the record stores.
    TArKoumoku& k = NewItem(item, kKoumokuMemo, c.number);
    k.field = Relation(t.F(F::Relation));
    def_.zokusei[item] = Attribute(t.F(F::Attribute));
}

void TReader::Check(const TFields& t) {
    namespace F = clt::check;
    const int item = Item(t, F::Field, "Check");
    if (!item) return;
    TCltControl& c = Add(TCtl::Check, t.Geom(F::Left));
    c.tag = c.item = item;
    // Set without looking at the field, unlike in Label, where a background of 0 means no colour.
    c.hasColor = true;
    c.color = static_cast<TColor>(t.Int(F::Color, 0));
    c.checked = t.On(F::Checked);
    c.text = t.F(F::Caption);
    TArKoumoku& k = NewItem(item, kKoumokuCheck, c.number);
    k.field = Relation(t.F(F::Relation));
    def_.zokusei[item] = Attribute(t.F(F::Attribute));
    def_.initial[item] = t.On(F::Checked) ? "on" : "";
}

void TReader::Disp(const TFields& t) {
    TListColumn col;
    col.exportLabel = t.F(clt::disp::Name);
    // A length of 10 gives 50; a missing length gives 40, the default of TListColumn.
    col.width = t.Int(clt::disp::Length, 0) + 40;
    col.caption = t.F(clt::disp::Caption);
    // The place among the "disp" lines alone decides the item: the third belongs to item 3. It
    // must be taken before the column is appended.
    const int n = static_cast<int>(def_.columns.size()) + 1;  // the item of this field
    if (t.F(clt::disp::DoubleByte) == "○" && n <= kMaxItems) {
        // This also raises ItemMax() to n if it was lower, and with it the range of numbers a
        // later "NOLIST" line may name.
        Grow(n);
        def_.doubleByte[n] = true;
    }
    def_.columns.push_back(col);
}

// The test for the protected form comes before skipScramble, so that option affects just the other
// stored texts. When the text cannot be restored the error is logged, the password is left empty
// and reading goes on.
std::string TReader::Password(const std::string& stored) const {
    if (stored.empty()) return stored;
    if (sec::IsProtected(stored)) {
        std::string plain, err;
        if (!sec::UnprotectText(stored, plain, err)) {
            Log(" パスワード復元エラー " + err);
            return std::string();
        }
        return plain;
    }
    if (opt_.skipScramble) return stored;
    return XorString(opt_.xorKey, stored);
}

void TReader::DbType(const TFields& t) {
    TCltSource& s = def_.source;
    int code = -1;
    TryStrToInt(JTrim(t.F(clt::dbtype::Type)), code);
    // Codes other than 0, 1 and 2 leave the choice as it was, which at the start is the one from
    // the options.
    if (code == 0) s.choice = 0;
    else if (code == 1 || code == 2) s.choice = 1;
    // Codes from 2 up are kept as the kind, lower ones fall back to the choice: code 2 gives
    // choice 1 and kind 2, code 1 gives 1 and 1.
    s.kind = code >= 2 ? code : s.choice;
    s.read = true;
    // A database text "host:path" names its server; a path alone the local engine.
    const auto splitServer = [&s](const std::string& file) {
        std::size_t colon;
        // A leading "/" marks a plain path, so "/data/a" stays whole, while "db1:/data/a" becomes
        // server db1 and database /data/a. Without a host the server keeps its earlier value.
        if (!file.empty() && file[0] != '/' && (colon = file.find(':')) != std::string::npos) {
            s.server = file.substr(0, colon);
            s.database = file.substr(colon + 1);
        } else {
            s.database = file;
        }
    };
    // The older layout is told by a "/" in a field after the type code. In
    // the current layouts field 3 may name a server with its port
    // ("host/port"), field 4 is a path and field 7 scrambled bytes, so a "/"
    // there tells nothing; the older layout's database file is field 5.
    bool older = false;
    for (int i = clt::dbbase::Table; i <= static_cast<int>(t.f.size()); ++i)
        if (i != clt::dbbase::Password && t.F(i).find('/') != std::string::npos) older = true;
    if (older) {
        namespace F = clt::dbolder;
        s.dataName = t.F(F::DataName);
        s.server = t.F(F::Server);
        splitServer(t.F(F::Database));
        s.user = t.F(F::User);
        s.password = Password(t.F(F::Password));
        s.dispDescending = t.On(F::DispOrder);
        s.table = t.F(F::Table);
        Log(" DBTYPE(旧形式) " + s.server + " " + s.database + " " + s.table);
        return;
    }
    if (s.choice == 0) {
        namespace F = clt::dbtext;
        s.dataName = t.F(F::DataName);
        // Tells readers of the model that the values below come from the file and are not the
        // defaults.
        s.textSettings = true;
        s.fileDescending = t.On(F::FileOrder);
        s.pageSize = t.Int(F::PageSize, kDefaultPageSize);
        s.dispDescending = t.On(F::DispOrder);
        Log(" DBTYPE(テキスト) " + s.dataName);
        return;
    }
    namespace F = clt::dbbase;
    s.server = t.F(F::Server);
    // Must follow the server's own field, because a host in the database text overrides it.
    splitServer(t.F(F::Database));
    s.table = t.F(F::Table);
    s.user = t.F(F::User);
    s.password = Password(t.F(F::Password));
    s.dispDescending = t.On(F::DispOrder);
    Log(" DBTYPE(DB) " + s.server + " " + s.database + " " + s.table + " " + s.user);
}

void TReader::OneLine(const TFields& t, const std::string& kw, bool control, TItemKind kind) {
    namespace C = clt::control;
    namespace T = clt::text;
    // A Control line of the Submit kind is a command button, so it leaves before an item number is
    // asked for or an input counted.
    if (control && KindOf(t.F(C::Kind)) == KIND_SUBMIT) {
        SetButtonVisible(t.Int(C::Attribute, 0), def_.buttons);
        return;
    }
    static_assert(int{C::Field} == int{T::Field}, "Control and Text lines keep the field number in one place");
    const int item = Item(t, T::Field, kw.c_str());
    if (!item) return;
    // Taken after the item test, so a refused line uses up no number.
    const int number = lineInputs_++;
    // Here the record can come before Add, since the number is already known. The reference stays
    // good because Add touches controls and not the item table.
    TArKoumoku& k = NewItem(item, kKoumokuLine, number);
    TGeometry g;
    TEditPlace place = TEditPlace::Body;
    std::string value;
    if (control) {
        k.option = t.F(C::Option);
        value = t.F(C::Value);
        k.attribute = Attribute(t.F(C::Attribute));
        k.field = item == 1 ? std::string("FLD_KEY") : Relation(t.F(C::Relation));
        def_.initial[item] = value;
        def_.zokusei[item] = k.attribute;
        // Item 1 uses the window's key edit and keeps the default geometry.
        if (item == 1) {
            place = TEditPlace::KeyEdit;
        } else {
            place = TEditPlace::System;
            // Places the hidden edits side by side, each 50 wide: number 3 starts at 60 + 150 =
            // 210 and number 4 at 260.
            g = {60 + 50 * number, 10, 10, 50};
            // Also takes the item's column out of the list and the export fields, through
            // ColumnHidden.
            def_.hidden[item] = true;
        }
    } else {
        g = t.Geom(T::Left);
        value = t.F(T::Value);
        k.value = value;
        k.field = Relation(t.F(T::Relation));
        k.attribute = Attribute(t.F(T::Attribute));
        k.required = t.On(T::Link);  // an "on" link column marks a required input
        k.option = t.F(T::Option);
        def_.initial[item] = value;
        def_.zokusei[item] = k.attribute;
        const bool hiddenText = kind == KIND_OUTPUT || t.On(T::Hidden);
        // The key text edit is for a hidden Text that is the very first one-line input; after a
        // Control line, number is no longer 0 and it goes to the system panel. Neither case sets
        // def_.hidden, so the item's column stays in the list.
        if (kind == KIND_TEXT && t.On(T::Hidden) && number == 0) place = TEditPlace::KeyTextEdit;
        else if (hiddenText) place = TEditPlace::System;
        const int slot = t.Int(T::Slot, -1);
        // A slot numbers one of an entry's text inputs: never above its items.
        if (kind == KIND_TEXT && slot >= 0 && slot <= kMaxItems) {
            // Slots skipped over are filled with 0, which Finish reads as no item. If two lines
            // name one slot, the later wins.
            if (static_cast<int>(textSlot_.size()) <= slot) textSlot_.resize(slot + 1, 0);
            textSlot_[slot] = item;
        }
    }
    if (k.option == kPasswordOption) {
        def_.passwordItem = item;
        def_.passwordField = k.field;
    }
    TCltControl& c = Add(TCtl::Edit, g);
    c.number = number;  // one-line inputs count the window's key edits too
    c.tag = c.item = item;
    c.place = place;
    c.slot = control ? -1 : t.Int(T::Slot, -1);
    // A "$..." or "%..." value is blanked on the control alone; def_.initial keeps it as written
    // for the later filling in.
    c.text = ShownValue(value);
}

void TReader::Label(const TFields& t) {
    namespace F = clt::label;
    const int target = t.Int(F::LinkedSlot, 0);
    // A negative slot makes a plain caption. Zero and above, and also a missing field, make a
    // picture button.
    if (target < 0) {
        TCltControl& c = Add(TCtl::Caption, t.Geom(F::Left));
        c.text = t.F(F::Caption);
        const int bg = t.Int(F::Color, 0), fg = t.Int(F::FontColor, 0);
        // A negative background still counts as a colour, a negative font colour does not.
        c.hasColor = bg != 0;
        c.color = static_cast<TColor>(bg);
        c.hasFontColor = fg > 0;
        c.fontColor = static_cast<TColor>(fg);
        return;
    }
    TCltControl& c = Add(TCtl::PicButton, t.Geom(F::Left));
    c.text = t.F(F::Caption);
    c.tag = buttons_++;
    // The table is shared with Image, which sizes it by picture number, so it may already be long
    // enough and must not be shrunk.
    if (static_cast<int>(def_.popBtn.size()) < buttons_) def_.popBtn.resize(buttons_);
    TPopBtn& b = def_.popBtn[c.tag];
    const TItemKind linked = KindOf(t.F(F::LinkedKind));
    // Just these two kinds are resolved in Finish; with 0 the entry keeps its defaults, no target
    // item and no picture.
    b.kind = linked == KIND_TEXT || linked == KIND_IMAGE ? linked : 0;
    b.target = target;
    b.name = t.F(F::Relation);
}

void TReader::Image(const TFields& t) {
    namespace F = clt::image;
    const int item = Item(t, F::Field, "Image");
    if (!item) return;
    TCltControl& c = Add(TCtl::Picture, t.Geom(F::Left));
    c.tag = c.item = item;
    c.slot = t.Int(F::Slot, -1);
    TArKoumoku& k = NewItem(item, kKoumokuPicture, c.number);
    k.picture = c.number;
    k.field = Relation(t.F(F::Relation));
    k.attribute = Attribute(t.F(F::Attribute));
    def_.zokusei[item] = k.attribute;
    if (static_cast<int>(def_.popBtn.size()) <= c.number) def_.popBtn.resize(c.number + 1);
    // A slot of -1 may be stored as well. It matches no button, since Label gives buttons targets
    // of 0 and above.
    imageSlot_.emplace_back(c.slot, c.number);
    // The partner: the Text slot of the option's link, else of the relation's.
    const int partner =
        t.Int(F::OptionSlot, -1) >= 0 ? t.Int(F::OptionSlot, -1) : t.Int(F::LinkedSlot, -1);
    imagePartnerSlot_.emplace_back(c.number, partner);
}

void TReader::Choice(const TFields& t, const std::string& kw, TItemKind kind) {
    namespace S = clt::select;
    namespace G = clt::rdgrp;
    static_assert(int{S::Field} == int{G::Field} && int{S::Left} == int{G::Left} &&
                      int{S::Relation} == int{G::Relation},
                  "Select and RdGrp lines share these fields");
    const int item = Item(t, S::Field, kw.c_str());
    if (!item) return;
    const bool select = kind == KIND_SELECT;
    TCltControl& c = Add(select ? TCtl::Select : TCtl::RdGrp, t.Geom(S::Left));
    c.item = item;
    // The Select's option or the RdGrp's group names the control.
    c.tagText = t.F(select ? int{S::Option} : int{G::Group});
    // A name that is no number gives tag 0, so Radio looks for its group by tagText and not by the
    // tag.
    c.tag = StrToIntDef(JTrim(c.tagText), 0);
    TArKoumoku& k = NewItem(item, select ? kKoumokuSelect : kKoumokuRdGrp, c.number);
    k.field = Relation(t.F(S::Relation));
    if (select) {
        c.text = ShownValue(t.F(S::Value));
        def_.zokusei[item] = Attribute(t.F(S::Attribute));
        def_.initial[item] = t.F(S::Value);
        // Add has just appended this control, so it is the last one; later Option lines find it
        // here.
        lastSelect_ = static_cast<int>(def_.controls.size()) - 1;
    } else {
        c.hasColor = true;
        c.color = static_cast<TColor>(t.Int(G::Color, 0));
        def_.zokusei[item] = Attribute(t.F(G::Attribute));
        def_.initial[item] = t.F(G::Value);
    }
    // Copied from the side table because the two layouts take the attribute from different places.
    k.attribute = def_.zokusei[item];
}

// Takes the first RdGrp whose name equals the line's group text, else the first RdGrp read. With
// groups "1" and "2", a Radio of "2" joins the second and one of "9" the first.
void TReader::Radio(const TFields& t) {
    int first = -1, match = -1;
    for (int i = 0; i < static_cast<int>(def_.controls.size()); ++i) {
        const TCltControl& g = def_.controls[i];
        if (g.kind != TCtl::RdGrp) continue;
        if (first < 0) first = i;
        if (match < 0 && g.tagText == t.F(clt::radio::Group)) match = i;
    }
    if (first < 0) {
        Log(" Radio ignored (no RdGrp)");
        return;
    }
    const int group = match >= 0 ? match : first;
    // Adding may move the controls, which is why the group is held as an index.
    TCltControl& c = Add(TCtl::Radio, t.Geom(clt::radio::Left));
    c.text = t.F(clt::radio::Value);
    c.group = group;
    c.tag = def_.controls[group].tag;
    // The button shares its group's item and makes no record of its own, so it takes no list
    // position.
    c.item = def_.controls[group].item;
    c.checked = t.On(clt::radio::Initial);
}

void TReader::Finish() {
    // Picture buttons and pictures: slots resolved now that every line is read.
    const auto textItem = [this](int slot) {
        return slot >= 0 && slot < static_cast<int>(textSlot_.size()) ? textSlot_[slot] : 0;
    };
    for (const auto& pp : imagePartnerSlot_) {
        const int picture = pp.first;
        // The pair holds the picture's number and not its item, so the item is searched for by
        // that number.
        for (int i = 1; i < static_cast<int>(def_.items.size()); ++i)
            if (def_.items[i].kind == kKoumokuPicture && def_.items[i].picture == picture)
                def_.items[i].partner = textItem(pp.second);
    }
    for (TPopBtn& b : def_.popBtn) {
        if (b.kind == KIND_IMAGE) {
            for (const auto& is : imageSlot_)
                if (is.first == b.target) b.picture = is.second;
        } else if (b.kind == KIND_TEXT) {
            b.targetItem = textItem(b.target);
            for (const auto& pp : imagePartnerSlot_)
                if (b.picture < 0 && pp.second == b.target) b.picture = pp.first;
        }
    }
    // The exclusion marks apply to the columns there are.
    const int cols = static_cast<int>(def_.columns.size());
    // Must run before the loop below, where ColumnHidden reads these marks. Numbers beyond the
    // last column are dropped.
    for (const int n : noList_)
        if (n - 1 < cols) def_.columns[n - 1].excluded = true;
    for (int c = 0; c < cols; ++c) {
        if (def_.ColumnHidden(c)) continue;
        char buf[64];
        // Pads the label to 12 bytes, so "ID" is followed by ten spaces, and cuts it after 63
        // bytes to fit the buffer.
        std::snprintf(buf, sizeof buf, "%-12s", def_.columns[c].exportLabel.c_str());
        def_.exportFields.push_back(std::string(buf) + " / " + def_.columns[c].caption);
    }
}

}  // namespace

void ReadCltText(const std::string& text, const std::string& path, const TCltReadOptions& options,
                 TCltDef& def) {
    def = TCltDef();
    def.path = path;
    // Set before any line is read, so a file without a "DBTYPE" line keeps the caller's choice.
    def.source.choice = options.currentChoice;
    def.source.kind = options.currentChoice;
    // Size 2 means no item yet: ItemMax() gives 2 - 2 = 0. All five tables must start at the same
    // length, as Grow tests just this one.
    def.items.resize(2);
    def.zokusei.resize(2);
    def.initial.resize(2);
    def.hidden.resize(2);
    def.doubleByte.resize(2);
    TReader reader(options, def);
    for (const TCltLine& line : ReadClt(text).lines) reader.Line(line);
    reader.Finish();
}

std::string CltMissingMessage(const std::string& path) {
    return "レイアウト " + pfs::BaseName(path) + " がまだありません";
}

bool ReadCltFile(const std::string& path, const TCltReadOptions& options, TCltDef& def,
                 std::string& message) {
    std::string text;
    // Tested apart from reading, so that a layout not made yet gets its own message and not that
    // of a read error.
    if (!pfs::Exists(path)) {
        message = CltMissingMessage(path);
        return false;
    }
    if (!pfs::ReadFile(path, text)) {
        message = "Cannot Read " + path;
        return false;
    }
    ReadCltText(text, path, options, def);
    return true;
}
