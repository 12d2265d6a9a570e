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

bool ImportTextFile(const TImportOptions& o, const std::string& source, const std::string& target,
                    int& count, bool& stopped, std::string& message) {
    count = 0;
    stopped = false;
    DmLog(".ImportText : " + source);
    if (o.arTensou.empty()) {
        message = "生成対象が指定されていません";
        return false;
    }
    std::string srcText;
    std::vector<std::string_view> srcLines;
    {
        TTextFile in;
        std::string err;
        if (!WaitOpen(in, 1, source, err) || !in.ReadLines(srcText, srcLines)) {
            message = "Error Cannot Read :" + source;
            return false;
        }
    }
    const std::string sep = (o.kind == kKindComma || o.kind == kKindCsv) ? "," : "\t";
    int written = 0;
    auto write = [&](TTextFile& out, std::string& msg) {
        // Append mode: the file's records stay and the keys go on after the
        // highest integer key of the file (1 for a missing or empty file).
        std::string oldText;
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
                if (TryStrToInt(line.substr(0, line.find('\t')), k) && k >= key && k < INT_MAX)
                    key = k + 1;
            }
        }
        DmLog(" TextFile: " + target);
        bool ok = true;
        for (std::string_view line : oldLines) ok = ok && out.WriteLn(std::string(line));
        int number = 0;
        std::vector<std::string> fields;
        for (std::string_view raw : srcLines) {
            if (!ok) break;
            std::string line(raw);
            if (o.convertBreaks) {
                std::string converted;
                ConvBRLine(line, converted);
                line = converted;
            }
            ++number;
            if (!o.wholeFile && (number < o.firstLine || number > o.lastLine)) continue;
            fields.clear();
            std::string rest = line;
            while (static_cast<int>(fields.size()) < kImportFields) {
                const bool last = rest.find(sep) == std::string::npos;
                std::string field = GetToken(sep, rest);
                if (o.stripQuotes) StripQuotes(field);
                fields.push_back(field);
                if (last) break;
            }
            std::string record = o.serial ? ZeroPad(key, 4) : std::string();
            bool any = false;
            for (std::size_t j = 0; j < o.arTensou.size(); ++j) {
                const int s = o.arTensou[j];
                std::string value;
                if (s >= 1 && static_cast<std::size_t>(s) <= fields.size())
                    value = StoredValue(fields[s - 1]);
                if (!value.empty()) any = true;
                if (o.serial || j > 0) record += '\t';
                record += value;
            }
            if (any) {
                ok = out.WriteLn(record);
                ++key;
                ++written;
            }
            if (o.progress) o.progress(written);
            if (o.pump) o.pump();
            if (o.stop && o.stop()) {
                stopped = true;
                break;
            }
        }
        if (!ok) msg = "Cannot Write : " + target;
        return ok;
    };
    if (!RewriteRecordFile(target, false, write, message)) return false;
    count = written;
    char buf[64];
    if (stopped) {
        std::snprintf(buf, sizeof buf, "処理中止 : %d 件", count);
        message = buf;
    } else {
        std::snprintf(buf, sizeof buf, "インポート完了 :%d 件 (", count);
        message = buf + target + ")";
    }
    return true;
}

}  // namespace tolvane
