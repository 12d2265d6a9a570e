#include "client/CltReader.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/ColorText.h"
#include "shared/core/EntryLines.h"
#include "shared/core/FmCheck.h"
#include "shared/core/FmConst.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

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
    const std::vector<std::string>& f;
    explicit TFields(const TCltLine& line) : f(line.fields) {}
    std::string F(int i) const { return i >= 1 && i <= static_cast<int>(f.size()) ? f[i - 1] : std::string(); }
    int Int(int i, int def) const { return StrToIntDef(JTrim(F(i)), def); }
    bool On(int i) const { return F(i) == "on"; }
    // Everything from field i on, joined by TAB.
    std::string From(int i) const {
        std::string out;
        for (int k = i; k <= static_cast<int>(f.size()); ++k) out += (k > i ? "\t" : "") + f[k - 1];
        return out;
    }
    TGeometry Geom(int first) const {
        TGeometry g;
        g.left = Int(first, 10);
        g.top = Int(first + 1, 10);
        g.height = Int(first + 2, 10);
        g.width = Int(first + 3, 10);
        return g;
    }
};

std::string Relation(const std::string& text) {
    return !text.empty() && text[0] == '%' ? text.substr(1) : text;
}

unsigned Attribute(const std::string& text) {
    int n = 0;
    return TryStrToInt(JTrim(text), n) && n > 0 ? static_cast<unsigned>(n) : 0;
}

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
    TCltControl& Add(TCtl kind, const TGeometry& g);
    void Disp(const TFields& t);
    void DbType(const TFields& t);
    void OneLine(const TFields& t, const std::string& keyword);
    void Label(const TFields& t);
    void Image(const TFields& t);
    void Choice(const TFields& t, const std::string& keyword);
    void Radio(const TFields& t);
    std::string Password(const std::string& stored) const;

    const TCltReadOptions& opt_;
    TCltDef& def_;
    int lineInputs_ = 0;  // one-line inputs so far
    int dataItems_ = 0;   // data items so far (list positions)
    int buttons_ = 0;     // picture buttons so far
    int lastSelect_ = -1; // index in controls of the last Select
    std::vector<int> noList_;                // "NOLIST" item numbers (column + 1)
    std::vector<int> textSlot_;              // Text slot -> item
    std::vector<std::pair<int, int>> imageSlot_;  // Image slot -> (item, picture)
    std::vector<std::pair<int, int>> imagePartnerSlot_;  // picture -> partner Text slot
};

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
    const std::size_t n = static_cast<std::size_t>(item) + 2;
    if (def_.items.size() < n) {
        def_.items.resize(n);
        def_.zokusei.resize(n);
        def_.initial.resize(n);
        def_.hidden.resize(n);
        def_.doubleByte.resize(n);
    }
}

TCltControl& TReader::Add(TCtl kind, const TGeometry& g) {
    TCltControl c;
    c.kind = kind;
    c.number = def_.Count(kind);
    c.geom = g;
    def_.controls.push_back(c);
    return def_.controls.back();
}

void TReader::Line(const TCltLine& line) {
    if (line.Count() == 1 && line.Field(1).empty()) return;
    const TFields t(line);
    // Lines recognised by their beginning.
    if (line.StartsWith("disp")) return Disp(t);
    if (line.StartsWith("GRID")) {
        // Only a column read so far takes the width.
        const int c = t.Int(2, -1);
        if (c >= 0 && c < static_cast<int>(def_.columns.size())) def_.columns[c].width = t.Int(3, 0);
        else Log(" GRID ignored " + t.F(2));
        return;
    }
    if (line.StartsWith("FormSize")) {
        def_.formWidth = t.Int(2, 0);
        def_.formHeight = t.Int(3, 0);
        def_.bodyHeight = t.Int(4, 0);
        def_.noteHeight = t.Int(5, 0);
        return;
    }
    if (line.StartsWith("NOLIST")) {
        // Numbers up to the highest item read so far mark their columns.
        std::string rest = t.From(2);
        while (!rest.empty()) {
            const std::string number = JTrim(GetToken(";", rest));
            int n = 0;
            if (TryStrToInt(number, n) && n >= 1 && n <= def_.ItemMax()) noList_.push_back(n);
            else if (!number.empty()) Log(" NOLIST ignored " + number);
        }
        return;
    }
    const std::string& kw = t.f[0];
    if (kw == "SYSINFO") return;
    if (kw == "LISTON") {
        def_.listOn = t.F(2) != "1";
        def_.listOnColumns.clear();
        for (int i = 4; i <= static_cast<int>(t.f.size()); ++i) {
            std::string rest = t.F(i);
            TListColumn col;
            col.caption = GetToken("!", rest);
            col.width = 2 * StrToIntDef(JTrim(rest), 30);
            def_.listOnColumns.push_back(col);
        }
        if (!def_.listOnColumns.empty()) def_.listOnColumns[0].width = 32;
        return;
    }
    if (kw == "DBTYPE") return DbType(t);
    if (kw == "APINFO") {
        def_.appName = t.F(2);
        std::string digits;
        TColor c = 0;
        def_.hasAppColor = ConvColorTextToWin(t.F(3), c, digits);
        def_.appColor = c;
        return;
    }
    if (kw == "ITEMCNT") {
        Log(" ITEMCNT " + t.From(2));
        return;
    }
    if (kw == "TL_PANEL") {
        TCltControl& p = Add(TCtl::CellPanel, t.Geom(3));
        p.tag = p.number + 1;
        std::string digits;
        TColor c = 0;
        p.hasColor = ConvColorTextToWin("#" + t.From(7), c, digits);
        p.color = c;
        p.raised = opt_.frameLines;
        return;
    }
    if (kw == "Control" || kw == "System" || kw == "Text" || kw == "Output") return OneLine(t, kw);
    if (kw == "Memo") {
        const int item = Item(t, 3, "Memo");
        if (!item) return;
        TCltControl& c = Add(TCtl::Memo, t.Geom(4));
        c.tag = c.item = item;
        TArKoumoku& k = def_.items[item];
        k = TArKoumoku();
        k.kind = kKoumokuMemo;
        k.control = c.number;
        k.listPos = dataItems_++;
        k.field = Relation(t.F(8));
        def_.zokusei[item] = Attribute(t.F(9));
        return;
    }
    if (kw == "Label") return Label(t);
    if (kw == "Check") {
        const int item = Item(t, 3, "Check");
        if (!item) return;
        TCltControl& c = Add(TCtl::Check, t.Geom(4));
        c.tag = c.item = item;
        c.hasColor = true;
        c.color = static_cast<TColor>(t.Int(8, 0));
        c.checked = t.On(9);
        c.text = t.F(12);
        TArKoumoku& k = def_.items[item];
        k = TArKoumoku();
        k.kind = kKoumokuCheck;
        k.control = c.number;
        k.listPos = dataItems_++;
        k.field = Relation(t.F(10));
        def_.zokusei[item] = Attribute(t.F(11));
        def_.initial[item] = t.On(9) ? "on" : "";
        return;
    }
    if (kw == "Select" || kw == "RdGrp") return Choice(t, kw);
    if (kw == "Option") {
        if (lastSelect_ < 0 || t.F(2).empty()) {
            Log(" Option ignored");
            return;
        }
        def_.controls[lastSelect_].choices.push_back(t.F(2));
        return;
    }
    if (kw == "Radio") return Radio(t);
    if (kw == "Submit") {
        SetButtonVisible(t.Int(9, 0), def_.buttons);
        return;
    }
    if (kw == "Image") return Image(t);
}

void TReader::Disp(const TFields& t) {
    TListColumn col;
    col.exportLabel = t.F(4);
    col.width = t.Int(7, 0) + 40;
    col.caption = t.F(8);
    const int n = static_cast<int>(def_.columns.size()) + 1;  // the item of this field
    if (t.F(10) == "○" && n <= kMaxItems) {
        Grow(n);
        def_.doubleByte[n] = true;
    }
    def_.columns.push_back(col);
}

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
    TryStrToInt(JTrim(t.F(2)), code);
    if (code == 0) s.choice = 0;
    else if (code == 1 || code == 2) s.choice = 1;
    s.kind = code >= 2 ? code : s.choice;
    s.read = true;
    // A database text "host:path" names its server; a path alone the local engine.
    const auto splitServer = [&s](const std::string& file) {
        std::size_t colon;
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
    for (int i = 5; i <= static_cast<int>(t.f.size()); ++i)
        if (i != 7 && t.F(i).find('/') != std::string::npos) older = true;
    if (older) {
        s.dataName = t.F(3);
        s.server = t.F(4);
        splitServer(t.F(5));
        s.user = t.F(6);
        s.password = Password(t.F(7));
        s.dispDescending = t.On(8);
        s.table = t.F(9);
        Log(" DBTYPE(旧形式) " + s.server + " " + s.database + " " + s.table);
        return;
    }
    if (s.choice == 0) {
        s.dataName = t.F(3);
        s.textSettings = true;
        s.fileDescending = t.On(4);
        s.pageSize = t.Int(5, 30);
        s.dispDescending = t.On(6);
        Log(" DBTYPE(テキスト) " + s.dataName);
        return;
    }
    s.server = t.F(3);
    splitServer(t.F(4));
    s.table = t.F(5);
    s.user = t.F(6);
    s.password = Password(t.F(7));
    s.dispDescending = t.On(8);
    Log(" DBTYPE(DB) " + s.server + " " + s.database + " " + s.table + " " + s.user);
}

void TReader::OneLine(const TFields& t, const std::string& kw) {
    const bool control = kw == "Control" || kw == "System";
    if (control && t.F(2) == "Submit") {
        SetButtonVisible(t.Int(6, 0), def_.buttons);
        return;
    }
    const int item = Item(t, 3, kw.c_str());
    if (!item) return;
    const int number = lineInputs_++;
    TArKoumoku& k = def_.items[item];
    k = TArKoumoku();
    k.kind = kKoumokuLine;
    k.listPos = dataItems_++;
    TGeometry g;
    TEditPlace place = TEditPlace::Body;
    std::string value;
    if (control) {
        k.option = t.F(4);
        value = t.F(5);
        k.attribute = Attribute(t.F(6));
        k.field = item == 1 ? std::string("FLD_KEY") : Relation(t.F(7));
        def_.initial[item] = value;
        def_.zokusei[item] = k.attribute;
        if (item == 1) {
            place = TEditPlace::KeyEdit;
        } else {
            place = TEditPlace::System;
            g = {60 + 50 * number, 10, 10, 50};
            def_.hidden[item] = true;
        }
    } else {
        g = t.Geom(4);
        value = t.F(8);
        k.value = value;
        k.field = Relation(t.F(9));
        k.attribute = Attribute(t.F(10));
        k.required = t.On(12);
        k.option = t.F(13);
        def_.initial[item] = value;
        def_.zokusei[item] = k.attribute;
        const bool hiddenText = kw == "Output" || t.On(11);
        if (kw == "Text" && t.On(11) && number == 0) place = TEditPlace::KeyTextEdit;
        else if (hiddenText) place = TEditPlace::System;
        const int slot = t.Int(2, -1);
        // A slot numbers one of an entry's text inputs: never above its items.
        if (kw == "Text" && slot >= 0 && slot <= kMaxItems) {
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
    c.slot = control ? -1 : t.Int(2, -1);
    c.text = ShownValue(value);
    k.control = number;
}

void TReader::Label(const TFields& t) {
    const int target = t.Int(9, 0);
    if (target < 0) {
        TCltControl& c = Add(TCtl::Caption, t.Geom(3));
        c.text = t.F(7);
        const int bg = t.Int(8, 0), fg = t.Int(12, 0);
        c.hasColor = bg != 0;
        c.color = static_cast<TColor>(bg);
        c.hasFontColor = fg > 0;
        c.fontColor = static_cast<TColor>(fg);
        return;
    }
    TCltControl& c = Add(TCtl::PicButton, t.Geom(3));
    c.text = t.F(7);
    c.tag = buttons_++;
    if (static_cast<int>(def_.popBtn.size()) < buttons_) def_.popBtn.resize(buttons_);
    TPopBtn& b = def_.popBtn[c.tag];
    b.kind = t.F(11) == "Text" ? 2 : t.F(11) == "Image" ? 8 : 0;
    b.target = target;
    b.name = t.F(10);
}

void TReader::Image(const TFields& t) {
    const int item = Item(t, 3, "Image");
    if (!item) return;
    TCltControl& c = Add(TCtl::Picture, t.Geom(4));
    c.tag = c.item = item;
    c.slot = t.Int(2, -1);
    TArKoumoku& k = def_.items[item];
    k = TArKoumoku();
    k.kind = kKoumokuPicture;
    k.control = c.number;
    k.picture = c.number;
    k.listPos = dataItems_++;
    k.field = Relation(t.F(9));
    k.attribute = Attribute(t.F(10));
    def_.zokusei[item] = k.attribute;
    if (static_cast<int>(def_.popBtn.size()) <= c.number) def_.popBtn.resize(c.number + 1);
    imageSlot_.emplace_back(c.slot, c.number);
    // The partner: the Text slot of the option's link, else of the relation's.
    const int partner = t.Int(11, -1) >= 0 ? t.Int(11, -1) : t.Int(8, -1);
    imagePartnerSlot_.emplace_back(c.number, partner);
}

void TReader::Choice(const TFields& t, const std::string& kw) {
    const int item = Item(t, 3, kw.c_str());
    if (!item) return;
    const bool select = kw == "Select";
    TCltControl& c = Add(select ? TCtl::Select : TCtl::RdGrp, t.Geom(4));
    c.item = item;
    c.tagText = t.F(10);
    c.tag = StrToIntDef(JTrim(c.tagText), 0);
    TArKoumoku& k = def_.items[item];
    k = TArKoumoku();
    k.kind = select ? kKoumokuSelect : kKoumokuRdGrp;
    k.control = c.number;
    k.listPos = dataItems_++;
    k.field = Relation(t.F(11));
    if (select) {
        c.text = ShownValue(t.F(8));
        def_.zokusei[item] = Attribute(t.F(9));
        def_.initial[item] = t.F(8);
        lastSelect_ = static_cast<int>(def_.controls.size()) - 1;
    } else {
        c.hasColor = true;
        c.color = static_cast<TColor>(t.Int(8, 0));
        def_.zokusei[item] = Attribute(t.F(12));
        def_.initial[item] = t.F(9);
    }
    k.attribute = def_.zokusei[item];
}

void TReader::Radio(const TFields& t) {
    int first = -1, match = -1;
    for (int i = 0; i < static_cast<int>(def_.controls.size()); ++i) {
        const TCltControl& g = def_.controls[i];
        if (g.kind != TCtl::RdGrp) continue;
        if (first < 0) first = i;
        if (match < 0 && g.tagText == t.F(9)) match = i;
    }
    if (first < 0) {
        Log(" Radio ignored (no RdGrp)");
        return;
    }
    const int group = match >= 0 ? match : first;
    TCltControl& c = Add(TCtl::Radio, t.Geom(4));
    c.text = t.F(8);
    c.group = group;
    c.tag = def_.controls[group].tag;
    c.item = def_.controls[group].item;
    c.checked = t.On(10);
}

void TReader::Finish() {
    // Picture buttons and pictures: slots resolved now that every line is read.
    const auto textItem = [this](int slot) {
        return slot >= 0 && slot < static_cast<int>(textSlot_.size()) ? textSlot_[slot] : 0;
    };
    for (const auto& pp : imagePartnerSlot_) {
        const int picture = pp.first;
        for (int i = 1; i < static_cast<int>(def_.items.size()); ++i)
            if (def_.items[i].kind == kKoumokuPicture && def_.items[i].picture == picture)
                def_.items[i].partner = textItem(pp.second);
    }
    for (TPopBtn& b : def_.popBtn) {
        if (b.kind == 8) {
            for (const auto& is : imageSlot_)
                if (is.first == b.target) b.picture = is.second;
        } else if (b.kind == 2) {
            b.targetItem = textItem(b.target);
            for (const auto& pp : imagePartnerSlot_)
                if (b.picture < 0 && pp.second == b.target) b.picture = pp.first;
        }
    }
    // The exclusion marks apply to the columns there are.
    const int cols = static_cast<int>(def_.columns.size());
    for (const int n : noList_)
        if (n - 1 < cols) def_.columns[n - 1].excluded = true;
    for (int c = 0; c < cols; ++c) {
        if (def_.ColumnHidden(c)) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%-12s", def_.columns[c].exportLabel.c_str());
        def_.exportFields.push_back(std::string(buf) + " / " + def_.columns[c].caption);
    }
}

}  // namespace

void ReadCltText(const std::string& text, const std::string& path, const TCltReadOptions& options,
                 TCltDef& def) {
    def = TCltDef();
    def.path = path;
    def.source.choice = options.currentChoice;
    def.source.kind = options.currentChoice;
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
