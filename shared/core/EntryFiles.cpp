/*
 * Turns an entry's model into the texts of its ".ent" (item lines) and ".ess" (properties, table
 * cells, description) files and saves them, together with an ".ext" file whose text comes from a
 * TExtFileMaker. SaveEntryFiles builds the first two texts and checks the targets, then writes
 * temporary files, and replaces the real files last. SaveArForm writes the ".ent" alone. Failures
 * are reported by a false return with the reason in `message`.
 */
#include "shared/core/EntryFiles.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/EntryLines.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace {

void Log(const std::string& text) { LogLine(text); }

const char kCRLF[] = "\r\n";

// `ext` includes its dot.
std::string EntryPath(const std::string& entryDir, const std::string& entry, const char* ext) {
    return pfs::Join(entryDir, entry + ext);
}

// The first TAB field of a line.
std::string FirstField(const std::string& line) { return line.substr(0, line.find('\t')); }

}  // namespace

// ---- Lines -------------------------------------------------------------------------

std::string ItemLineText(const TArFormData& item, int row) {
    std::string line = ZeroPad(row, 3);
    // The columns follow the order of the FM_ constants from FM_TYPE to FM_COL19, both included,
    // so changing that order changes the file format.
    for (int col = FM_TYPE; col <= FM_COL19; ++col) {
        line += '\t';
        line += EntryFieldText(item[col]);
    }
    return line;
}

// `field` is the column's position in the cell line, 1 to 15; any other number gives an empty
// text.
std::string SetTDLine(const TTDParm& cell, int field) {
    switch (field) {
        case 1: return std::to_string(cell.tableNo);
        case 2: return std::to_string(cell.gyou);
        case 3: return std::to_string(cell.retsu);
        case 4: return std::to_string(cell.td);
        case 5: return std::to_string(cell.rowspan);
        case 6: return std::to_string(cell.colspan);
        case 7: return std::to_string(cell.proxy);
        case 8: return EntryFieldText(FixedText(cell.background));
        case 9: return std::to_string(cell.align);
        case 10: return std::to_string(cell.valign);
        case 11: return std::to_string(cell.nowrap);
        case 12: return EntryFieldText(FixedText(cell.sMember));
        case 13: return EntryFieldText(FixedText(cell.bgcolor));
        // Width and height stay empty unless upSize is set, but their columns are still written.
        case 14: return cell.upSize ? std::to_string(cell.iwid) : std::string();
        case 15: return cell.upSize ? std::to_string(cell.ihei) : std::string();
        default: return std::string();
    }
}

std::string SaveAllTDParm(const TEntryModel& model, const TMemberListMap& mapMembers) {
    Log(".SaveAllTDParm curTDNumber:" + std::to_string(model.curTDNumber));
    std::string out = "GNUM\t" + std::to_string(model.curTDNumber) + "\t";
    if (!model.arForm.empty()) {
        out += EntryFieldText(model.arForm[0][FM_GYOU]) + "\t" +
               EntryFieldText(model.arForm[0][FM_RETSU]);
    } else {
        // Keeps the number of columns the same when there is no row 0 to take the two values from.
        out += "\t";
    }
    out += kCRLF;
    // Cells 0 .. curTDNumber + 3, never past the last record.
    const long long last = std::min<long long>(static_cast<long long>(model.curTDNumber) + 3,
                                               static_cast<long long>(model.arTDParm.size()) - 1);
    // With curTDNumber 2 and ten records this writes cells 0 to 5, with four records cells 0 to 3.
    // Without records `last` is -1 and nothing is written, which is why the arithmetic is signed.
    for (long long cell = 0; cell <= last; ++cell) {
        const TTDParm& p = model.arTDParm[static_cast<std::size_t>(cell)];
        out += std::to_string(cell);
        // Together with the TAB before field 1, this leaves an empty column after the cell number.
        out += "\t";
        for (int field = 1; field <= 15; ++field) {
            out += "\t";
            // Column 12 is the member name, the one value that the caller can have replaced.
            if (field == 12 && mapMembers)
                out += EntryFieldText(mapMembers(FixedText(p.sMember)));
            else
                out += SetTDLine(p, field);
        }
        out += kCRLF;
    }
    return out;
}

std::string DescriptionBlock(const std::string& essText) {
    std::string out;
    // Once set, this stays set: the block runs from the first 0990 or 0991 line to the end of the
    // text, whatever the later lines start with.
    bool in = false;
    for (const std::string& line : SplitLines(essText)) {
        if (!in) {
            const std::string first = FirstField(line);
            in = first == "0990" || first == "0991";
        }
        if (in) {
            out += line;
            out += kCRLF;
        }
    }
    return out;
}

// ---- Whole files ---------------------------------------------------------------------

bool EntFileText(int count, const TArForm& items, std::string& text, std::string& message) {
    text.clear();
    // Row 0 is not written as an item, so `items` needs one element more than `count`: three items
    // need at least four.
    if (count > kMaxItems || count >= static_cast<int>(items.size())) {
        message = "MAX Item Over";
        Log(message);
        return false;
    }
    for (int row = 1; row <= count; ++row) {
        text += ItemLineText(items[row], row);
        text += kCRLF;
    }
    return true;
}

std::string EssFileText(const TEntryModel& model, const TXmlSettings* xml,
                        const std::string& description, std::vector<std::string>& lines) {
    // `lines` may already hold something; only what is added from here on goes into the text. The
    // caller keeps the lines for further use.
    const std::size_t first = lines.size();
    HenshuuSystemZokusei(model.props, xml, lines);
    std::string text;
    for (std::size_t i = first; i < lines.size(); ++i) {
        text += lines[i];
        text += kCRLF;
    }
    text += SaveAllTDParm(model);
    // The description must come last, because DescriptionBlock takes everything from its first
    // line to the end when the file is saved again.
    text += description;
    return text;
}

bool SaveArForm(int count, const TArForm& items, std::string& message,
                const std::string& entryDir, const std::string& entry) {
    const std::string file = EntryPath(entryDir, entry, ".ent");
    std::string text;
    if (!EntFileText(count, items, text, message)) return false;
    std::string err;
    if (!pfs::WriteFileAtomic(file, text, &err)) {
        message = "Cannot Write " + file;
        Log(message + " (" + err + ")");
        return false;
    }
    Log(" End (SavearForm):" + file);
    return true;
}

bool SaveEntryFiles(const TEntryModel& model, const TXmlSettings* xml, const std::string& entryDir,
                    const std::string& entry, TExtFileMaker* ext, std::string& message) {
    Log(".SaveEntryFiles  dir:" + entryDir + "  entry:" + entry);
    std::string err;
    // The entry name becomes part of three paths, so it must be a bare file name. `err` stays
    // empty when the folder is what is missing.
    if (entryDir.empty() || !pfs::IsBareName(entry, &err)) {
        message = "Cannot Write " + EntryPath(entryDir, entry, ".ess");
        Log(message + (err.empty() ? std::string(" (no entry folder)") : " (" + err + ")"));
        return false;
    }
    const std::string essFile = EntryPath(entryDir, entry, ".ess");
    const std::string entFile = EntryPath(entryDir, entry, ".ent");
    const std::string extFile = EntryPath(entryDir, entry, ".ext");

    // The texts first: nothing is written when the model cannot be saved.
    std::string entText;
    if (!EntFileText(model.glCount, model.arForm, entText, message)) return false;
    std::string oldEss;
    // Must be read before the new ".ess" replaces it, since the description is carried over from
    // the old file. A new entry has no such file and gets no description.
    if (pfs::IsFile(essFile)) pfs::ReadFile(essFile, oldEss);
    std::vector<std::string> lines;
    const std::string essText = EssFileText(model, xml, DescriptionBlock(oldEss), lines);

    // A target that is there but is no file cannot be replaced: stop before
    // anything is renamed.
    for (const std::string* f : {&essFile, &entFile, &extFile}) {
        pfs::FileInfo info;
        // A path for which Stat finds nothing passes, as for a new entry.
        if (pfs::Stat(*f, info) && !info.isFile) {
            message = "Cannot Write " + *f;
            Log(message + " (not a file)");
            return false;
        }
    }

    pfs::AtomicWriter ess, ent, extWriter;
    auto writeTemp = [&](pfs::AtomicWriter& w, const std::string& file, const std::string& text) {
        std::string e;
        if (w.Open(file, &e) && w.Write(text)) return true;
        message = "Cannot Write " + file;
        Log(message + (e.empty() ? std::string() : " (" + e + ")"));
        return false;
    };
    // From here on the texts go to temporary files; the real ones stay as they are until the
    // commits below.
    if (!writeTemp(ess, essFile, essText)) return false;
    Log("SaveArForm");
    if (!writeTemp(ent, entFile, entText)) return false;
    bool writeExt = false;
    if (ext) {
        Log("MakeExtentFile");
        std::string extText;
        // Gets the temporary ".ent", because the real one still holds the earlier items at this
        // point. It must therefore run after that file has been written. `writeExt` tells whether
        // there is an ".ext" to write.
        if (!ext->MakeExt(model, ent.TempPath(), lines, writeExt, extText, message)) {
            Log(message);
            return false;
        }
        if (writeExt && !writeTemp(extWriter, extFile, extText)) return false;
    }

    auto commit = [&](pfs::AtomicWriter& w, const std::string& file) {
        std::string e;
        if (w.Commit(&e)) return true;
        message = "Cannot Write " + file;
        Log(message + " (" + e + ")");
        return false;
    };
    // The first failure ends the sequence: if the ".ess" cannot be replaced, the ".ent" is not
    // touched.
    if (!commit(ess, essFile) || !commit(ent, entFile)) return false;
    Log(" End (SavearForm):" + entFile);
    if (writeExt && !commit(extWriter, extFile)) return false;
    // Without a maker, an existing ".ext" is left alone.
    if (ext && !writeExt && pfs::IsFile(extFile)) {
        // An entry without items has no ".ext": the one of its earlier items
        // goes, so nothing serves items the entry no longer has.
        std::string e;
        if (!pfs::RemoveFile(extFile, &e)) {
            message = "Cannot Write " + extFile;
            Log(message + " (" + e + ")");
            return false;
        }
        Log(" Removed " + extFile);
    }
    // `message` is set on success too, so callers must go by the return value and not by whether
    // it is empty.
    message = "保存完了";
    return true;
}
