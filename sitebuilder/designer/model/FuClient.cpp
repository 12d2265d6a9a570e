/*
 * Turns an entry of the designer into the tab-style line files that describe it to the record
 * client: the .clt definition (SaveClientAP) and the .mst field definition (MakeFieldTeigi), both
 * in the DB folder. The two take their field numbers from DataFieldVariables, so they agree as
 * long as the entry does not change between the calls. SaveClientAP first has SetFieldNumber write
 * those numbers into the model's rows, because the line builders read them from there. Layout and
 * model meet in a control's item, which is a row number counted from 1. Lines are gathered in
 * memory and the file is written at the end, so an earlier failure leaves the old file in place.
 */
#include "sitebuilder/designer/model/FuClient.h"

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/Clt.h"
#include "shared/core/EntryFiles.h"
#include "shared/core/EntryLines.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntryText.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/SettingKeys.h"
#include "shared/core/TextUtil.h"
#include "shared/core/JStr.h"
#include "sitebuilder/designer/model/DBPassword.h"
#include "sitebuilder/designer/model/QuickEdit.h"

namespace {

// Property groups, passed as the first argument when a value is looked up in the model's property
// rows.
constexpr int kSystem = 1, kHtml = 2, kTable = 3;

void Log(const TEntryDoc& doc, const std::string& s) {
    doc.Log(s);
}

// Patterns and Modules are treated alike here: both stand for items that appear when the entry is
// expanded.
bool IsPatternKind(const std::string& kind) {
    const TItemKind k = KindOf(kind);
    return k == KIND_PATTERN || k == KIND_MODULE;
}

// Neither a Radio nor an Option holds a data field of its own.
bool HoldsNoField(const std::string& kind) {
    const TItemKind k = KindOf(kind);
    return k == KIND_RADIO || k == KIND_OPTION;
}

// Rows count from 1 to glCount. There is no range check here, so a caller holding an item number
// from a layout control has to test it first.
const TArFormData& Row(const TEntryModel& m, int i) { return m.arForm[static_cast<std::size_t>(i)]; }

// The four fields of a rectangle from `left` on: left, top, height, width.
TCltLine& SetRect(TCltLine& line, int left, const TRect& g) {
    return line.Set(left, g.left).Set(left + 1, g.top).Set(left + 2, g.height).Set(left + 3, g.width);
}

// A Select line: the control's slot, the field number of the window's item,
// the rectangle, the shown value, and the attribute, option and relation of
// the item `it` (the window's, or a pattern's expansion's).
TCltLine SelectLine(const TLayoutControl& c, const std::string& field, const TRect& g, const std::string& value,
                    const TArFormData& it) {
    namespace F = clt::select;
    TCltLine line("Select");
    line.Set(F::Slot, c.slot).Set(F::Field, field);
    return SetRect(line, F::Left, g)
        .Set(F::Value, value)
        .Set(F::Attribute, it[FM_ZOKUSEI])
        .Set(F::Option, it[FM_OPTION])
        .Set(F::Relation, it[FM_KANREN]);
}

// The variable an item's own relation names: its row's rule, or for a
// Pattern or Module the variable its relation hands to the first item of its
// expansion.
bool OwnVariable(const TArFormData& row, std::string& name) {
    if (IsPatternKind(row[FM_TYPE]))
        return !row[FM_KANREN].empty() && EntryTextVariable("Text", row[FM_KANREN], row[FM_FILE], "1", name);
    return ItemTextVariable(row, "1", name);
}

// Gives a control's rectangle with the offset of the area it sits in added. A control at left 10
// in a side area at left 200 comes out at 210; its height and width stay as they are. For the
// title the offset is the title's distance from the base rectangle, and a control with another
// parent keeps its own position.
TRect BaseRect(const TLayoutResult& r, const TLayoutControl& c) {
    TRect g = c.rect;
    const TRect* area = nullptr;
    switch (c.parent) {
        case kParentSide: area = &r.side; break;
        case kParentLast: area = &r.last; break;
        default: break;
    }
    if (area) {
        g.left += area->left;
        g.top += area->top;
    } else if (c.parent == kParentTitle) {
        g.left += r.title.left - r.base.left;
        g.top += r.title.top - r.base.top;
    }
    return g;
}

// A control the record client shows: one in a table cell, or one the
// designer placed in the area below the table, which the server program
// writes too.
bool ClientShows(const TLayoutControl& c) { return c.cell > 3 || c.parent == kParentLast; }

// A cell without a panel gets the button face colour, so a Label or RdGrp line still has a colour
// to write.
TColor CellColor(const TLayoutResult& r, int cell) {
    for (const TCellPanel& p : r.cells)
        if (p.cell == cell) return p.color;
    return kColorBtnFace;
}

// The mask keeps the low 24 bits and the unsigned cast keeps the number from turning negative:
// 0x010000FF is written as 255.
std::string Decimal(TColor c) { return std::to_string(static_cast<unsigned long>(c & 0xFFFFFF)); }

// The controls of one kind, by slot.
std::vector<const TLayoutControl*> OfKind(const TLayoutResult& r, int kind) {
    // The index in the result is the slot, so gaps hold nullptr and callers must test for it:
    // slots 0 and 2 give three entries with the middle one null. If two controls share a slot, the
    // later one wins. The pointers lead into r.controls, so the layout must outlive the result and
    // stay unchanged meanwhile.
    std::vector<const TLayoutControl*> out;
    for (const TLayoutControl& c : r.controls)
        if (c.kind == kind && c.slot >= 0) {
            if (static_cast<int>(out.size()) <= c.slot) out.resize(c.slot + 1, nullptr);
            out[static_cast<std::size_t>(c.slot)] = &c;
        }
    return out;
}

// The Options of a Select are the rows that follow it without a break. With the Select in row 4
// and Options in rows 5 and 6, the loop stops at row 7 or at the end of the table; a Select with
// no Option behind it adds nothing.
void OptionLines(const TArForm& items, int count, int select, TCltFile& out) {
    for (int k = select + 1; k <= count && KindOf(items[static_cast<std::size_t>(k)][FM_TYPE]) == KIND_OPTION; ++k)
        out.lines.push_back(TCltLine("Option")
                                .Set(clt::option::Value, items[static_cast<std::size_t>(k)][FM_VALUE])
                                .Set(clt::option::Placement, items[static_cast<std::size_t>(k)][FM_HAICHI]));
}

// A writer given by the caller takes the place of the disk write; an empty one means the file is
// replaced atomically, so a reader does not meet a half-written definition.
bool WriteWhole(const TFileWriter& writer, const std::string& path, const std::string& data, std::string& err) {
    if (writer) return writer(path, data, err);
    return pfs::WriteFileAtomic(path, data, &err);
}

// The DB folder of `file`, made when missing.
bool MakeDBDir(const std::string& file, std::string& err) { return pfs::MakeDirs(pfs::DirName(file), &err); }

// The Control lines of the hidden data items, Submits and Outputs.
void AddControlLines(const TEntryModel& m, TCltFile& out) {
    namespace F = clt::control;
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& row = Row(m, i);
        const TItemKind kind = KindOf(row[FM_TYPE]);
        // A Submit or Output passes whatever its state; another item passes if it is hidden and
        // has a field number. The test reads FM_FIELD, so SetFieldNumber must have run before, or
        // hidden data items would be dropped or carry old numbers.
        if ((row[FM_HIDE] != "on" || row[FM_FIELD].empty()) && kind != KIND_SUBMIT && kind != KIND_OUTPUT) continue;
        out.lines.push_back(TCltLine(clt::kControl)
                                .Set(F::Kind, row[FM_TYPE])
                                .Set(F::Field, row[FM_FIELD])
                                .Set(F::Option, row[FM_OPTION])
                                .Set(F::Value, row[FM_VALUE])
                                .Set(F::Attribute, row[FM_ZOKUSEI])
                                .Set(F::Relation, row[FM_KANREN]));
    }
}

// The line of one control of the record client's input panel: the control
// `c` placed in the layout `r`, and its item `it` of the entry `m`.
using TItemLine = TCltLine (*)(const TEntryModel& m, const TLayoutResult& r, const TLayoutControl& c,
                               const TArFormData& it);

// Text lines are also written for controls the client does not show. Those are marked hidden here
// whatever the item says, while a shown control passes on the item's own setting.
TCltLine TextLine(const TEntryModel&, const TLayoutResult& r, const TLayoutControl& c, const TArFormData& it) {
    namespace F = clt::text;
    TCltLine line("Text");
    line.Set(F::Slot, c.slot).Set(F::Field, it[FM_FIELD]);
    return SetRect(line, F::Left, BaseRect(r, c))
        .Set(F::Value, it[FM_VALUE])
        .Set(F::Relation, it[FM_KANREN])
        .Set(F::Attribute, it[FM_ZOKUSEI])
        .Set(F::Hidden, ClientShows(c) ? it[FM_HIDE] : std::string("on"))
        .Set(F::Link, it[FM_LINK])
        .Set(F::Option, it[FM_OPTION]);
}

TCltLine LabelLine(const TEntryModel& m, const TLayoutResult& r, const TLayoutControl& c, const TArFormData& it) {
    namespace F = clt::label;
    std::string kind;
    // Looked up before the line is built because the call also fills kind, which goes into a later
    // field. Without a linked control the slot is -1 and the kind is empty.
    const int linked = getPopButtonNo(m, r, it[FM_KANREN], kind);
    TCltLine line("Label");
    line.Set(F::Slot, c.slot);
    return SetRect(line, F::Left, BaseRect(r, c))
        .Set(F::Caption, c.text)
        .Set(F::Color, Decimal(CellColor(r, c.cell)))
        .Set(F::LinkedSlot, linked)
        .Set(F::Relation, it[FM_KANREN])
        .Set(F::LinkedKind, kind)
        .Set(F::FontColor, Decimal(c.fontColor));
}

TCltLine CheckLine(const TEntryModel&, const TLayoutResult& r, const TLayoutControl& c, const TArFormData& it) {
    namespace F = clt::check;
    TCltLine line("Check");
    line.Set(F::Slot, c.slot).Set(F::Field, it[FM_FIELD]);
    return SetRect(line, F::Left, BaseRect(r, c))
        .Set(F::Color, Decimal(c.color))
        .Set(F::Checked, c.checked ? "on" : "")
        .Set(F::Relation, it[FM_KANREN])
        .Set(F::Attribute, it[FM_ZOKUSEI])
        .Set(F::Caption, c.text);
}

TCltLine WindowSelectLine(const TEntryModel&, const TLayoutResult& r, const TLayoutControl& c,
                          const TArFormData& it) {
    return SelectLine(c, it[FM_FIELD], BaseRect(r, c), c.text, it);
}

TCltLine RdGrpLine(const TEntryModel&, const TLayoutResult& r, const TLayoutControl& c, const TArFormData& it) {
    namespace F = clt::rdgrp;
    // A group without a name of its own takes its item number as the name, so that two unnamed
    // groups, say in rows 5 and 9, become "5" and "9" and stay apart.
    const std::string group = it[FM_HAICHI].empty() ? std::to_string(c.item) : it[FM_HAICHI];
    TCltLine line("RdGrp");
    line.Set(F::Slot, c.slot).Set(F::Field, it[FM_FIELD]);
    return SetRect(line, F::Left, BaseRect(r, c))
        .Set(F::Color, Decimal(CellColor(r, c.cell)))
        .Set(F::Value, it[FM_VALUE])
        .Set(F::Group, group)
        .Set(F::Relation, it[FM_KANREN])
        .Set(F::Attribute, it[FM_ZOKUSEI]);
}

// A Radio keeps its rectangle in its group's cell.
TCltLine RadioLine(const TEntryModel&, const TLayoutResult&, const TLayoutControl& c, const TArFormData& it) {
    namespace F = clt::radio;
    TCltLine line("Radio");
    line.Set(F::Slot, c.slot).Set(F::Field, it[FM_FIELD]);
    return SetRect(line, F::Left, c.rect)
        .Set(F::Value, it[FM_VALUE])
        .Set(F::Group, it[FM_HAICHI])
        .Set(F::Initial, it[FM_INIT]);
}

TCltLine MemoLine(const TEntryModel&, const TLayoutResult& r, const TLayoutControl& c, const TArFormData& it) {
    namespace F = clt::memo;
    TCltLine line("Memo");
    line.Set(F::Slot, c.slot).Set(F::Field, it[FM_FIELD]);
    return SetRect(line, F::Left, BaseRect(r, c)).Set(F::Relation, it[FM_KANREN]).Set(F::Attribute, it[FM_ZOKUSEI]);
}

// An Image can be linked twice, once through its relation and once through its option. Just the
// slots are written, so the kind that both lookups fill in is dropped.
TCltLine ImageLine(const TEntryModel& m, const TLayoutResult& r, const TLayoutControl& c, const TArFormData& it) {
    namespace F = clt::image;
    std::string kind;
    TCltLine line("Image");
    line.Set(F::Slot, c.slot).Set(F::Field, it[FM_FIELD]);
    return SetRect(line, F::Left, BaseRect(r, c))
        .Set(F::LinkedSlot, getPopButtonNo(m, r, it[FM_KANREN], kind))
        .Set(F::Relation, it[FM_KANREN])
        .Set(F::Attribute, it[FM_ZOKUSEI])
        .Set(F::OptionSlot, getPopButtonNo(m, r, it[FM_OPTION], kind));
}

// One line per control the record client shows, kind by kind in slot order
// (Text and Image lines also for controls it does not show); a Select's
// Option lines follow it.
void AddItemLines(const TEntryModel& m, const TLayoutResult& r, TCltFile& out) {
    // One row of the table below: the control kind, whether controls the client does not show are
    // left out, and the function that builds the line.
    struct TKindLines {
        int kind;
        bool shownOnly;
        TItemLine line;
    };
    // The order of this table is the order of the kinds in the file.
    static const TKindLines kinds[] = {
        {kKindText, false, TextLine},         {kKindLabel, true, LabelLine}, {kKindCheck, true, CheckLine},
        {kKindSelect, true, WindowSelectLine}, {kKindRdGrp, true, RdGrpLine}, {kKindRadio, true, RadioLine},
        {kKindMemo, true, MemoLine},          {kKindImage, false, ImageLine},
    };
    for (const TKindLines& k : kinds) {
        for (const TLayoutControl* c : OfKind(r, k.kind)) {
            // Skips the gaps in the slot list and controls whose item number is not a row of the
            // model; Row relies on this test.
            if (!c || c->item < 1 || c->item > m.glCount || (k.shownOnly && !ClientShows(*c))) continue;
            out.lines.push_back(k.line(m, r, *c, Row(m, c->item)));
            // The Option lines have no reference to their Select, so they must come directly after
            // its line.
            if (k.kind == kKindSelect) OptionLines(m.arForm, m.glCount, c->item, out);
        }
    }
}

}  // namespace

// Goes up two levels from the .ent file and into DB: for base/X/name.ent and the suffix ".clt" the
// result is base/DB/name.clt. An empty result means the entry has no file name, and callers must
// check for it before writing.
std::string DefinitionFile(const TEntryDoc& doc, const std::string& suffix) {
    const std::string ent = GetEntryFileName(doc.User(), doc.EntryName(), ".ent");
    if (ent.empty()) return std::string();
    return pfs::Join(pfs::Join(pfs::DirName(pfs::DirName(ent)), "DB"), doc.EntryName() + suffix);
}

// Lists the rows that define a variable, in row order, with their field numbers. Without patterns
// these run 1, 2, 3. With patterns the number is the variable's place in the expanded entry, since
// one pattern may bring several fields: if the window has a and c and the expansion yields a, b,
// c, then a gets 1 and c gets 3. When the expansion cannot be read or does not match, the plain
// sequence is used.
std::vector<TFieldVariable> DataFieldVariables(const TEntryDoc& doc) {
    const TEntryModel& m = doc.Model();
    std::vector<TFieldVariable> own;
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& row = Row(m, i);
        std::string name;
        if (HoldsNoField(row[FM_TYPE])) continue;
        if (OwnVariable(row, name)) own.push_back({i, 0, name});
    }
    // Numbers the collected rows in place and returns a copy. It serves both the entry without
    // patterns and the two fallbacks.
    auto sequential = [&own] {
        for (std::size_t k = 0; k < own.size(); ++k) own[k].number = static_cast<int>(k) + 1;
        return own;
    };
    if (!ExistsPattern(m)) return sequential();

    // The variables of the expanded entry, in record order.
    TArForm scratch;
    int count = 0;
    std::string msg;
    const std::string ent = GetEntryFileName(doc.User(), doc.EntryName(), ".ent");
    // The expansion comes from the entry's .ent file and not from the model in memory, so the two
    // can differ; the name search below notices a missing variable.
    if (ent.empty() || !ReadFormFile(nullptr, 0, count, scratch, true, ent, false, msg)) {
        Log(doc, " 展開できません " + msg);
        return sequential();
    }
    std::vector<std::string> vars;
    for (int k = 1; k <= count; ++k) {
        std::string name;
        if (ItemTextVariable(scratch[static_cast<std::size_t>(k)], "1", name)) vars.push_back(name);
    }
    std::vector<TFieldVariable> out;
    std::size_t at = 0;
    for (const TFieldVariable& v : own) {
        // The search goes on from the last match and does not start over. This keeps the numbers
        // rising and lets a name that occurs twice match its first and then its second occurrence.
        std::size_t k = at;
        while (k < vars.size() && vars[k] != v.name) ++k;
        if (k == vars.size()) {
            if (IsPatternKind(Row(m, v.item)[FM_TYPE])) continue;  // its expansion defines no variable
            Log(doc, " 展開結果が画面と一致しません " + v.name);
            // One ordinary item without a match makes the whole numbering doubtful, so the partly
            // filled result is given up for the plain sequence.
            return sequential();
        }
        out.push_back({v.item, static_cast<int>(k) + 1, v.name});
        at = k + 1;
    }
    return out;
}

// Writes the field numbers into the model's rows and leaves in next the number after the last one
// given out. Rows that define no variable have their field cleared, so old numbers do not survive;
// Radio and Option rows are left alone. With data fields 1 to 3, next is 4, and an Image that
// takes blob input gets 4 and leaves 5.
void SetFieldNumber(TEntryDoc& doc, int& next) {
    TEntryModel& m = doc.Model();
    const std::vector<TFieldVariable> vars = DataFieldVariables(doc);
    // One element more than there are rows, as rows count from 1; 0 stands for a row without a
    // number.
    std::vector<int> number(static_cast<std::size_t>(m.glCount) + 1, 0);
    next = 1;
    for (const TFieldVariable& v : vars) {
        number[static_cast<std::size_t>(v.item)] = v.number;
        if (v.number >= next) next = v.number + 1;
    }
    for (int i = 1; i <= m.glCount; ++i) {
        TArFormData& row = m.arForm[static_cast<std::size_t>(i)];
        if (HoldsNoField(row[FM_TYPE])) continue;
        const int n = number[static_cast<std::size_t>(i)];
        row[FM_FIELD] = n > 0 ? std::to_string(n) : std::string();
        if (n > 0) Log(doc, "  arForm[" + std::to_string(i) + "] FieldNum:" + std::to_string(n));
    }
    // A separate pass, after the one above: that loop clears an Image without a variable, and next
    // must already lie past the numbers of the data fields. An Image takes part if its relation
    // starts with '%'.
    for (int i = 1; i <= m.glCount; ++i) {
        TArFormData& row = m.arForm[static_cast<std::size_t>(i)];
        if (KindOf(row[FM_TYPE]) == KIND_IMAGE && !row[FM_KANREN].empty() && row[FM_KANREN][0] == '%') {
            row[FM_FIELD] = std::to_string(next++);
            Log(doc, " 画像ブロブ入力 " + std::to_string(i));
        }
    }
}

// The result tells whether the entry stores into a database, judged by the database name alone;
// the other outputs are filled in either case. Table, user and password share one property, split
// at "/": "T1/usr/pw" gives table T1, user usr and the rest pw.
bool GetDatabaseInfo(const TEntryDoc& doc, std::string& server, std::string& database, std::string& table,
                     std::string& user, std::string& password) {
    const TPropertyRows& p = doc.Model().props;
    SplitDatabaseDir(p.Value(kSystem, "保存ディレクトリ"), server, database);
    std::string rest = p.Value(kSystem, "保存ファイル名１");
    table = GetToken("/", rest);
    user = GetToken("/", rest);
    // A password kept by the password store comes first; what remains of the property is used when
    // that store has none to give.
    if (!ReadDBPassword(doc.User(), doc.EntryName(), password)) password = rest;
    return !database.empty();
}

// Finds the control that serves as the button for the item called name: the Text or Image whose
// relation is "%" plus that name, so "ABC" looks for "%ABC". Texts are searched before Images,
// each in slot order, and the first hit gives the slot and the kind. An empty name, a name that
// itself begins with '%' or a search without a hit gives -1 and an empty kind.
int getPopButtonNo(const TEntryModel& model, const TLayoutResult& r, const std::string& name, std::string& kind) {
    kind.clear();
    if (name.empty() || name[0] == '%') return -1;
    for (int k : {kKindText, kKindImage}) {
        for (const TLayoutControl* c : OfKind(r, k)) {
            if (!c || c->item < 1 || c->item > model.glCount) continue;
            if (Row(model, c->item)[FM_KANREN] == "%" + name) {
                kind = k == kKindText ? "Text" : "Image";
                return c->slot;
            }
        }
    }
    return -1;
}

// Picks the grid and form size lines out of an existing definition, so that a new save can carry
// them over. A file that is missing or cannot be read gives an empty string, which means there is
// nothing to keep.
std::string GetLayoutInfo(const std::string& file) {
    std::string data;
    TCltFile kept;
    if (!pfs::IsFile(file) || !pfs::ReadFile(file, data)) return std::string();
    for (const TCltLine& line : ReadClt(data).lines)
        if (line.StartsWith(clt::kGrid) || line.StartsWith(clt::kFormSize)) kept.lines.push_back(line);
    return WriteClt(kept);
}

bool ExistsPattern(const TEntryModel& model) {
    for (int i = 1; i <= model.glCount; ++i)
        if (IsPatternKind(Row(model, i)[FM_TYPE])) return true;
    return false;
}

// Builds the complete line, key and tab included, for a table whose NoList property is set;
// otherwise line is emptied and the result is false.
bool ExistsNoList(const TEntryModel& model, std::string& line) {
    const std::string& v = model.props.Value(kTable, "NoList");
    line = v.empty() ? std::string() : std::string(clt::kNoList) + "\t" + EntryFieldText(v);
    return !v.empty();
}

namespace {

// The DBTYPE line of the entry's data source: its database (the password
// protected; false with `err` when it cannot be) or its text file.
bool SourceLine(const TEntryDoc& doc, TCltLine& line, bool& databaseSource, std::string& err) {
    const TPropertyRows& p = doc.Model().props;
    std::string server, database, table, dbUser, password;
    // Set before anything can fail, as the caller also chooses the display file by it.
    databaseSource = GetDatabaseInfo(doc, server, database, table, dbUser, password);
    if (databaseSource) {
        std::string sealed;
        // An empty password is not sent through protection and leaves its field empty. If
        // protection fails there is no fallback to the plain text: the function returns false and
        // the save ends.
        if (!password.empty() && !sec::ProtectText(password, sealed, err)) return false;
        namespace F = clt::dbbase;
        line = TCltLine(clt::kDbType);
        line.Set(clt::dbtype::Type, 1)
            .Set(F::Server, server)
            .Set(F::Database, database)
            .Set(F::Table, table)
            .Set(F::User, dbUser)
            .Set(F::Password, sealed)
            .Set(F::DispOrder, p.Value(kSystem, "表示順"));
        return true;
    }
    namespace F = clt::dbtext;
    line = TCltLine(clt::kDbType);
    line.Set(clt::dbtype::Type, 0)
        .Set(F::DataName, p.Value(kSystem, "保存ファイル名１"))
        .Set(F::FileOrder, p.Value(kSystem, "保存順(1)"))
        .Set(F::PageSize, p.Number(kSystem, TPropertyRows::FindRow(kSystem, "PageBreak件数")))
        .Set(F::DispOrder, p.Value(kSystem, "表示順"));
    return true;
}

}  // namespace

// Builds the whole .clt in memory and then writes it. The model is changed on the way, since its
// field numbers are set anew, and that stays so even if a later step fails. Message receives the
// outcome in either case.
bool SaveClientAP(TEntryDoc& doc, const TLayoutResult& r, int maxGnum, std::string& message,
                  const TFileWriter& writer) {
    Log(doc, ".SaveClientAP");
    const std::string user = doc.User(), entry = doc.EntryName();
    const std::string file = DefinitionFile(doc, ".clt");
    if (file.empty()) {
        message = "Cannot Write " + user + "/" + entry;
        return false;
    }
    // Must be read before the write at the end, which replaces this same file and with it the grid
    // and form size lines.
    const std::string kept = GetLayoutInfo(file);
    if (!kept.empty()) Log(doc, " 情報有り");

    int next = 0;
    SetFieldNumber(doc, next);
    const TEntryModel& m = doc.Model();
    const TPropertyRows& p = m.props;
    TCltFile out;
    auto add = [&out](const TCltLine& l) { out.lines.push_back(l); };
    // Returns null for a gap in the slot list as well as for an item number outside the model, so
    // the pattern loop needs a single test.
    auto item = [&m](const TLayoutControl* c) -> const TArFormData* {
        return c && c->item >= 1 && c->item <= m.glCount ? &Row(m, c->item) : nullptr;
    };

    {
        namespace F = clt::sysinfo;
        add(TCltLine(clt::kSysInfo).Set(F::User, user).Set(F::User2, user).Set(F::ItemCount, m.glCount));
    }
    add(TCltLine(clt::kApInfo)
            .Set(clt::apinfo::Title, p.Value(kHtml, "<TITLE>"))
            .Set(clt::apinfo::Color, p.Value(kHtml, "<BODY>Color")));

    bool databaseSource = false;
    TCltLine source;
    std::string err;
    if (!SourceLine(doc, source, databaseSource, err)) {
        message = "Cannot Write " + file + " (" + err + ")";
        return false;
    }
    add(source);
    // The display layout is kept in a separate file for each type of source, so the type has to be
    // settled first.
    const std::string dispFile = DefinitionFile(doc, databaseSource ? "_disp.mst" : "_text.mst");

    TCltLine cnt(clt::kItemCnt);
    cnt.Set(clt::itemcnt::MaxGroup, maxGnum).Set(clt::itemcnt::ItemCount, m.glCount);
    // The last slot of each kind is appended by position, without a name, after the group and item
    // counts. Changing the order of this list would move the numbers into other columns.
    for (int k : {kKindLabel, kKindText, kKindMemo, kKindSubmit, kKindRadio, kKindCheck, kKindImage, kKindSelect,
                  kKindPattern, kKindOutput, kKindRdGrp})
        cnt << r.lastSlot[static_cast<std::size_t>(k)];
    add(cnt);
    for (const TCellPanel& c : r.cells) {
        // Cells start at 4, in step with ClientShows, which takes a cell above 3 as part of the
        // record. With maxGnum 6, the panels of cells 4, 5 and 6 are written.
        if (c.cell < 4 || c.cell > maxGnum) continue;
        std::string hex, html;
        ColorToHTML(c.color, hex, html);
        TCltLine panel(clt::kTlPanel);
        panel.Set(clt::tlpanel::Cell, c.cell);
        SetRect(panel, clt::tlpanel::Left, c.rect).Set(clt::tlpanel::Color, html);
        add(panel);
    }

    AddControlLines(m, out);
    AddItemLines(m, r, out);

    // Selects that patterns bring: from the entry expanded into a table of
    // its own (the window's table is only read).
    if (ExistsPattern(m)) {
        TArForm scratch;
        int count = 0;
        std::string msg;
        const std::string ent = GetEntryFileName(user, entry, ".ent");
        if (!ReadFormFile(nullptr, 0, count, scratch, true, ent, false, msg)) {
            // A failed expansion is logged and the save goes on, just without the Selects that
            // patterns bring.
            Log(doc, " パターン展開エラー " + msg);
        } else {
            for (const TLayoutControl* c : OfKind(r, kKindPattern)) {
                const TArFormData* it = item(c);
                // The item number comes from the window's table but is used on the expanded one,
                // so it is checked against that table's count too.
                if (!it || !ClientShows(*c) || c->item > count) continue;
                const TArFormData& ex = scratch[static_cast<std::size_t>(c->item)];
                if (KindOf(ex[FM_TYPE]) != KIND_SELECT) continue;
                TRect g = BaseRect(r, *c);
                // g is a copy, so the doubled width goes into the line and the layout keeps its
                // own.
                g.width *= 2;
                add(SelectLine(*c, (*it)[FM_FIELD], g, c->text, ex));
                OptionLines(scratch, count, c->item, out);
            }
        }
    }

    std::string disp;
    if (pfs::IsFile(dispFile) && pfs::ReadFile(dispFile, disp)) {
        // Lines of the display file are passed on unparsed behind the Disp key; empty lines and
        // those starting with '#' are left out.
        for (const std::string& line : SplitLines(disp))
            if (!line.empty() && line[0] != '#') out.AddText(std::string(clt::kDisp) + "\t" + line);
    } else {
        Log(doc, "Cannot Read :" + dispFile);
        // A text source without the data manager's layout: one line per data
        // field of the entry, in its text-layout form (index, shown, name, a
        // display length, the name as caption, double-byte mark), so the
        // record list has its columns.
        if (!databaseSource)
            for (const TFieldVariable& v : DataFieldVariables(doc)) {
                // Drops the first character of the variable name, so the name must not be empty:
                // substr(1) throws on an empty string.
                const std::string name = v.name.substr(1);
                namespace F = clt::disp;
                add(TCltLine(clt::kDisp)
                        .Set(F::Index, v.number - 1)
                        .Set(F::Shown, "on")
                        .Set(F::Name, name)
                        .Set(F::Length, 60)
                        .Set(F::Caption, name)
                        .Set(F::DoubleByte, "○"));
            }
    }
    if (!kept.empty()) {
        // The kept lines follow the new ones, closed by an empty line.
        for (const TCltLine& line : ReadClt(kept).lines) add(line);
        add(TCltLine(""));
    }
    std::string noList;
    if (ExistsNoList(m, noList)) out.AddText(noList);

    // The folder is made first, as the write needs it; if that fails, no write is tried and err
    // holds the reason.
    if (!MakeDBDir(file, err) || !WriteWhole(writer, file, WriteClt(out), err)) {
        message = "Cannot Write " + file + " (" + err + ")";
        Log(doc, message);
        return false;
    }
    // Done after the write has succeeded, so the registry does not point the client to an entry
    // whose definition could not be saved.
    reg::TRegIniFile reg(reg::RegKey::Kelvodra);
    reg.WriteString(kKeyClientUser.section, kKeyClientUser.name, user);
    reg.WriteString(kKeyClientName.section, kKeyClientName.name, entry);
    message = "保存完了 " + file;
    return true;
}

// Writes one line per data field to the .mst. It takes the numbers straight from
// DataFieldVariables, so it neither needs SetFieldNumber to have run nor changes the model.
bool MakeFieldTeigi(const TEntryDoc& doc, std::string& message, const TFileWriter& writer) {
    Log(doc, ".MakeFieldTeigi");
    const std::string file = DefinitionFile(doc, ".mst");
    if (file.empty()) {
        message = "Cannot Write :" + doc.User() + "/" + doc.EntryName();
        return false;
    }
    const TEntryModel& m = doc.Model();
    TCltFile out;  // the field definition has the same form of lines
    bool first = true;
    for (const TFieldVariable& v : DataFieldVariables(doc)) {
        const TArFormData& row = Row(m, v.item);
        const TItemKind kind = KindOf(row[FM_TYPE]);
        // The first field in the list is the special one, with code 0 and size 0; later ones start
        // from code 3 and size 30. The item's kind is applied after that and wins: a Check, RdGrp
        // or Select gets size 10 even in first place, and a Memo gets code 8 and size 0.
        int code = first ? 0 : 3;
        std::string size = first ? "0" : "30";
        if (kind == KIND_CHECK || kind == KIND_RDGRP || kind == KIND_SELECT) size = "10";
        if (kind == KIND_MEMO) {
            code = 8;
            size = "0";
        }
        const std::string mark = "○";
        TCltLine line(std::to_string(v.number));
        // The code picks the type name from the table and is also written as a number. The three
        // mark columns are filled by place: the first field has the first two marked, later fields
        // the third. A Select with number 2 thus has size 10, two empty columns, the mark, code 3
        // and its value.
        line << v.name.substr(1) << ColumnTypeNameTable[code] << size << (first ? mark : "") << (first ? mark : "")
             << (first ? "" : mark) << code << row[FM_VALUE];
        out.lines.push_back(line);
        first = false;
    }
    std::string err;
    if (!MakeDBDir(file, err) || !WriteWhole(writer, file, WriteClt(out), err)) {
        message = "Cannot Write :" + file + " (" + err + ")";
        return false;
    }
    message = "書込完了 : " + file;
    return true;
}

// Field 1 is the key column, so the numbered columns begin one lower than the field number: field
// 2 is FLD_001 and field 11 is FLD_010. A number below 1 gives an empty name.
std::string FirebirdFieldName(int fieldNumber) {
    if (fieldNumber < 1) return std::string();
    return fieldNumber == 1 ? std::string("FLD_KEY") : "FLD_" + ZeroPad(fieldNumber - 1, 3);
}
