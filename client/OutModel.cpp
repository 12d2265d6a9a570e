/*
 * Holds the field lists of an export, moves picked entries about and writes query rows out as
 * text. The list operations work through `mainIndex` and `targetIndex`, where -1 means nothing is
 * selected, and they reset an index when its item no longer stands where it did. The checked
 * entries of `target` yield two parallel vectors, names and captions, which WriteOutFromQuery
 * takes as arguments. Both must be made from the same state of the list, or a heading would stand
 * over another field's column.
 */
#include "client/OutModel.h"

#include "platform/fs/Fs.h"
#include "shared/core/JStr.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

void TOutModel::SetFields(const std::vector<std::string>& fields) {
    main.clear();
    for (const std::string& f : fields) main.push_back({f, true});
    target.clear();
    mainIndex = targetIndex = -1;
}

bool TOutModel::Right() {
    if (mainIndex < 0 || mainIndex >= static_cast<int>(main.size())) return false;
    // The item stays in `main`, so the same field can be picked twice and is then exported twice.
    target.push_back({main[static_cast<std::size_t>(mainIndex)].text, true});
    mainIndex = -1;
    return true;
}

void TOutModel::All() {
    target.clear();
    targetIndex = -1;
    for (const TOutItem& m : main)
        if (m.checked) target.push_back({m.text, true});
}

void TOutModel::Clear() {
    target.clear();
    targetIndex = -1;
}

bool TOutModel::Up() {
    if (targetIndex <= 0 || targetIndex >= static_cast<int>(target.size())) return false;
    // The check mark travels with the text. With the selection at 2, items 2 and 1 change places
    // and the selection becomes 1.
    std::swap(target[static_cast<std::size_t>(targetIndex)], target[static_cast<std::size_t>(targetIndex - 1)]);
    --targetIndex;
    target[static_cast<std::size_t>(targetIndex)].checked = true;
    return true;
}

bool TOutModel::Down() {
    if (targetIndex < 0 || targetIndex + 1 >= static_cast<int>(target.size())) return false;
    std::swap(target[static_cast<std::size_t>(targetIndex)], target[static_cast<std::size_t>(targetIndex + 1)]);
    ++targetIndex;
    target[static_cast<std::size_t>(targetIndex)].checked = true;
    return true;
}

bool TOutModel::Delete() {
    if (targetIndex < 0 || targetIndex >= static_cast<int>(target.size())) return false;
    target.erase(target.begin() + targetIndex);
    targetIndex = -1;
    return true;
}

std::string TOutModel::PresetPath() const { return pfs::Join(outDir, name + ".mnt"); }
std::string TOutModel::ExportPath() const { return pfs::Join(outDir, name + ".dat"); }

bool TOutModel::SavePreset(std::string& status) const {
    std::string text;
    for (const TOutItem& t : target) text += t.text + "\r\n";
    // An empty name stops here before anything is written; the status then still shows the path
    // made from it.
    const bool ok = !name.empty() && pfs::WriteFileAtomic(PresetPath(), text);
    status = (ok ? "保存完了 " : "保存失敗 ") + PresetPath();
    return ok;
}

bool TOutModel::LoadPreset(std::string& status) {
    std::string text;
    const bool ok = !name.empty() && pfs::ReadFile(PresetPath(), text);
    status = (ok ? "読込完了 " : "読込失敗 ") + PresetPath();
    if (ok) {
        target.clear();
        targetIndex = -1;
        for (const std::string& line : SplitLines(text))
            if (!line.empty()) target.push_back({line, true});
    }
    for (TOutItem& t : target) t.checked = true;
    return ok;
}

std::vector<std::string> TOutModel::SetTensouHairetsu() const {
    std::vector<std::string> names;
    for (const TOutItem& t : target) {
        if (!t.checked) continue;
        const std::string s = JTrim(t.text);
        // "CODE         / Number" gives "CODE". An item without a blank gives its whole text,
        // since find returns npos.
        names.push_back(s.substr(0, s.find(' ')));
    }
    return names;
}

std::vector<std::string> TOutModel::TitleCaptions() const {
    std::vector<std::string> captions;
    for (const TOutItem& t : target) {
        if (!t.checked) continue;
        // The byte search cannot match inside a Shift_JIS character, whose second byte is 0x40 or
        // higher.
        const std::size_t sep = t.text.find(" / ");
        // An item without the separator gives an empty caption instead of being skipped, which
        // keeps caption k beside name k.
        captions.push_back(sep == std::string::npos ? std::string() : t.text.substr(sep + 3));
    }
    return captions;
}

bool WriteOutFromQuery(fb::Statement& query, const std::vector<std::string>& names,
                       const std::vector<std::string>* title, const std::string& file, std::string& message,
                       int& written, const std::function<void(int)>& onRow) {
    written = 0;
    pfs::AtomicWriter out;
    std::string err;
    if (!out.Open(file, &err)) {
        message = "Cannot Write " + file;
        return false;
    }
    if (title) {
        std::string line;
        for (const std::string& c : *title) line += c + "\t";
        out.Write(line + "\r\n");
    }
    if (!query.Execute(err)) {
        message = err;
        return false;
    }
    // Names are resolved to column numbers once, before the rows are read. A missing name and a
    // BLOB both become -1, so three names of which the second is a BLOB might give 0, -1, 2.
    std::vector<int> columns;
    for (const std::string& n : names) {
        const int i = query.FieldIndex(n);
        columns.push_back(i >= 0 && query.Field(i).dataType == fb::kTypeBlob ? -1 : i);
    }
    for (;;) {
        const fb::Statement::Fetched f = query.Fetch(err);
        if (f == fb::Statement::Fetched::End) break;
        if (f == fb::Statement::Fetched::Error) {
            message = err;
            return false;
        }
        std::string line;
        // The test for a negative index comes first, so IsNull is not asked about column -1. Each
        // name adds its TAB even when empty, which keeps the later values in their columns.
        for (int i : columns) line += (i < 0 || query.IsNull(i) ? std::string() : StoredValue(query.AsText(i))) + "\t";
        out.Write(line + "\r\n");
        // Counted as rows are written, so after a failed fetch it tells how many rows came before
        // the failure.
        ++written;
        if (onRow) onRow(written);
    }
    if (!out.Commit(&err)) {
        message = "Cannot Write " + file;
        return false;
    }
    return true;
}
