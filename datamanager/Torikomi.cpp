/*
 * Turns the lines of a separated text file into TAB-joined records and puts them in a record file.
 * ImportTextFile reads the whole source first, then hands WriteImportRecords a callback that gives
 * one row per call. The writer knows nothing of the source, so other kinds of import can use it
 * with their own callback. It does its work inside a function passed to RewriteRecordFile, and
 * results reach the caller's count only when that rewrite succeeds.
 */
#include "datamanager/Torikomi.h"

#include <climits>
#include <cstdio>
#include <string_view>

#include "datamanager/Bunseki.h"
#include "datamanager/DmLog.h"
#include "datamanager/Henkan.h"
#include "platform/fs/Fs.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/pgTextDB.h"

namespace tolvane {

// The line is taken by value because GetToken cuts each field off its front.
bool ImportLineValues(const TImportOptions& o, std::string line, std::vector<std::string>& values) {
    if (o.convertBreaks) {
        std::string converted;
        ConvBRLine(line, converted);
        line = converted;
    }
    const std::string sep = (o.kind == kKindComma || o.kind == kKindCsv) ? "," : "\t";
    std::vector<std::string> fields;
    while (static_cast<int>(fields.size()) < kImportFields) {
        // Looked up before GetToken removes the separator, so that an empty field after a trailing
        // separator still counts: "a,b," gives a, b and an empty third field.
        const bool last = line.find(sep) == std::string::npos;
        std::string field = GetToken(sep, line);
        if (o.stripQuotes) StripQuotes(field);
        fields.push_back(field);
        if (last) break;
    }
    values.clear();
    bool any = false;
    for (const int s : o.arTensou) {
        std::string value;
        // Columns count from 1. With arTensou {3, 1}, "a,b,c" gives c, a; a column of 0 or past
        // the last field gives an empty value, so the number of values stays the same for each
        // line.
        if (s >= 1 && static_cast<std::size_t>(s) <= fields.size()) value = StoredValue(fields[s - 1]);
        if (!value.empty()) any = true;
        values.push_back(value);
    }
    return any;
}

bool WriteImportRecords(const TImportOptions& o, bool serial, const std::string& target,
                        const std::function<int(std::vector<std::string>& values)>& next,
                        int& count, bool& stopped, std::string& message) {
    count = 0;
    stopped = false;
    int written = 0;
    auto write = [&](TTextFile& out, std::string& msg) {
        // Append mode: the file's records stay and the keys go on after the
        // highest integer key of the file (1 for a missing or empty file).
        std::string oldText;
        // The views point into oldText, which therefore has to live until the old lines have been
        // written out.
        std::vector<std::string_view> oldLines;
        int key = 1;
        if (o.append && pfs::IsFile(target)) {
            TTextFile old;
            if (!WaitOpen(old, 1, target, msg) || !old.ReadLines(oldText, oldLines)) {
                msg = "Cannot Read : " + target;
                return false;
            }
            for (std::string_view line : oldLines) {
                int k = 0;
                // Keys that are not integers are passed over, and so is INT_MAX, as one more would
                // overflow. Keys 0002, 0007, 0005 give 8: a smaller key never lowers the result.
                if (TryStrToInt(line.substr(0, line.find('\t')), k) && k >= key && k < INT_MAX)
                    key = k + 1;
            }
        }
        DmLog(" TextFile: " + target);
        bool ok = true;
        // The old records go out first, since the target is rewritten as a whole even in append
        // mode.
        for (std::string_view line : oldLines) ok = ok && out.WriteLn(std::string(line));
        std::vector<std::string> values;
        for (int got; ok && (got = next(values)) >= 0;) {
            if (got == 0) continue;
            bool any = false;
            std::string record = serial ? ZeroPad(key, 4) : std::string();
            for (std::size_t j = 0; j < values.size(); ++j) {
                // After a serial key each value needs a TAB before it; without one the first value
                // starts the line.
                if (serial || j > 0) record += '\t';
                record += values[j];
                any = any || !values[j].empty();
            }
            // A row with nothing in it uses up no key, so the keys stay without gaps, but progress
            // and stop are still handled for it.
            if (any) {
                ok = out.WriteLn(record);
                ++key;
                ++written;
            }
            if (o.progress) o.progress(written);
            // Pending messages are handled before the stop is asked, so a press of the stop button
            // takes effect after this very row.
            if (o.pump) o.pump();
            if (o.stop && o.stop()) {
                stopped = true;
                break;
            }
        }
        if (!ok) msg = "Cannot Write : " + target;
        // A stop leaves ok true, so the rewrite counts as a success and the shortened content is
        // kept.
        return ok;
    };
    if (!RewriteRecordFile(target, false, write, message)) return false;
    count = written;
    ImportDoneMessage(count, stopped, target, message);
    return true;
}

void ImportDoneMessage(int count, bool stopped, const std::string& shown, std::string& message) {
    char buf[64];
    if (stopped) {
        std::snprintf(buf, sizeof buf, "処理中止 : %d 件", count);
        message = buf;
    } else {
        std::snprintf(buf, sizeof buf, "インポート完了 :%d 件 (", count);
        // The shown text is joined outside the fixed buffer, so a long path is not cut off.
        message = buf + shown + ")";
    }
}

// The lines are views into text, so the caller must keep text alive and unchanged while using
// them.
bool ReadImportSource(const TImportOptions& o, const std::string& source, std::string& text,
                      std::vector<std::string_view>& lines, std::string& message) {
    DmLog(".ImportText : " + source);
    if (o.arTensou.empty()) {
        message = "生成対象が指定されていません";
        return false;
    }
    TTextFile in;
    std::string err;
    if (!WaitOpen(in, 1, source, err) || !in.ReadLines(text, lines)) {
        message = "Error Cannot Read :" + source;
        return false;
    }
    return true;
}

bool ImportTextFile(const TImportOptions& o, const std::string& source, const std::string& target,
                    int& count, bool& stopped, std::string& message) {
    count = 0;
    stopped = false;
    std::string srcText;
    std::vector<std::string_view> srcLines;
    if (!ReadImportSource(o, source, srcText, srcLines, message)) return false;
    std::size_t at = 0;
    int number = 0;
    auto next = [&](std::vector<std::string>& values) {
        if (at >= srcLines.size()) return -1;
        const std::string_view raw = srcLines[at++];
        ++number;
        if (!o.wholeFile && (number < o.firstLine || number > o.lastLine)) return 0;
        // The result is not needed here, because the writer itself tests for rows whose values are
        // all empty.
        ImportLineValues(o, std::string(raw), values);
        return 1;
    };
    return WriteImportRecords(o, o.serial, target, next, count, stopped, message);
}

}  // namespace tolvane
