#include "server/board/Ambrel.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "platform/fs/Fs.h"
#include "server/board/BoardCommon.h"
#include "shared/core/CompareText.h"
#include "shared/core/DateTime.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/WaitOpen.h"

namespace {

// Splits at TAB while text remains, so a trailing TAB adds no field. TAB is
// never part of a double-byte character.
void SplitFields(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t tab = line.find('\t', pos);
        if (tab == std::string::npos) {
            fields.emplace_back(line, pos, std::string::npos);
            break;
        }
        fields.emplace_back(line, pos, tab - pos);
        pos = tab + 1;
    }
}

int CountFields(const std::string& line) {
    int n = 0;
    std::size_t pos = 0;
    while (pos < line.size()) {
        ++n;
        const std::size_t tab = line.find('\t', pos);
        if (tab == std::string::npos) break;
        pos = tab + 1;
    }
    return n;
}

// The date as the log shows it; consecutive lookups of one date are common.
const std::string& DateText(TDateTime dt) {
    static TDateTime last = -1e300;
    static std::string text;
    if (dt != last) {
        last = dt;
        text = DateTimeToStr(dt);
    }
    return text;
}

struct TPost {
    int key = 0;
    int refKey = 0;
    TDateTime date = 0;
    int root = -1;  // position of the thread's first post; -1 for none
};

}  // namespace

bool PostFilePath(const std::string& dir, const std::string& name, std::string& path,
                  std::string& message) {
    if (name.find('/') != std::string::npos) {
        if (!name.empty() && name[0] == '/' && pfs::LiesBelowReal(dir, name) &&
            pfs::Normalize(name) != pfs::Normalize(dir)) {
            path = pfs::Normalize(name);
            return true;
        }
        message = "名前が正しくありません : " + name;
        return false;
    }
    if (!CheckBoardName(name, message)) return false;
    path = dir + "/" + name;
    return true;
}

std::string ConvOutLine(const std::string& line) {
    std::vector<std::string> f;
    SplitFields(line, f);
    std::string id = f.size() >= 13 ? f[12] : "";
    if (id == "$ID") id.clear();
    if (f.size() >= 13) f[12] = id;
    if (f.size() >= 12) {
        std::string& file = f[11];
        std::string base = file, ext;
        const std::size_t dot = file.find('.');  // "." is never a trail byte
        if (dot != std::string::npos) {
            base = file.substr(0, dot);
            ext = file.substr(dot + 1);
        }
        const std::string joined = base + "_" + id;
        file = joined == "_" ? "" : joined + "." + ext;
    }
    std::string out;
    out.reserve(line.size() + 16);
    for (const std::string& s : f) {
        out += s;
        out += '\t';
    }
    return out;
}

bool MakeOutData(const std::string& dir, const std::string& inName, const std::string& outName,
                 std::string& message) {
    LogLine(".MakeOutData");
    std::string inPath, outPath;
    if (!PostFilePath(dir, inName, inPath, message)) return false;
    if (!PostFilePath(dir, outName, outPath, message)) return false;
    if (!pfs::IsFile(inPath)) {
        message = "NOT FOUND " + inPath;
        return false;
    }
    if (!WaitOpen(1, 1, inPath, message)) return false;
    TTextFile& in = TextSlot(1);
    pfs::AtomicWriter out;
    std::string err;
    if (!out.Open(outPath, &err)) {
        in.Close();
        message = "ファイルを開けません : " + outPath + " (" + err + ")";
        return false;
    }

    // The lines, and the field count of the first line, which sizes the
    // field table: fields past it are not read for keys and dates.
    std::vector<std::string> lines;
    {
        std::string line;
        while (in.ReadLn(line)) lines.push_back(line);
    }
    const std::size_t n = lines.size();
    const std::size_t tableSize = n == 0 ? 1 : static_cast<std::size_t>(CountFields(lines[0])) + 1;

    std::vector<TPost> posts(n);
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < n; ++i) {
        SplitFields(lines[i], fields);
        if (fields.size() > tableSize) {
            LogLine(Fmt(" ERROR: %d", static_cast<int>(tableSize)));
            fields.resize(tableSize);
        }
        fields.resize(std::max<std::size_t>(fields.size(), 3));
        TPost& p = posts[i];
        p.key = StrToIntDef(fields[0], 0);
        const int ref = StrToIntDef(fields[1], 0);
        p.refKey = ref != 0 ? ref : p.key;
        LogLine(Fmt(">key:%d   ref:%d", p.key, p.refKey));
        TDateTime dt = 0;
        if (!TryStrToDateTime(fields[2], dt)) {
            LogLine(" ERROR(Date) " + fields[2]);
        } else if (dt > p.date) {
            p.date = dt;
            LogLine(Fmt("=== ct[%d]  arYMD[%d]:%s arRefKey[%d]:%d", static_cast<int>(i),
                        static_cast<int>(i), fields[2].c_str(), static_cast<int>(i), p.refKey));
        }
    }

    // The first post of each thread: the first line holding the reference
    // key. A reply whose first post is missing is a thread of its own.
    std::unordered_map<int, int> firstOfKey;
    firstOfKey.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) firstOfKey.emplace(posts[i].key, static_cast<int>(i));
    for (TPost& p : posts) {
        if (p.key == p.refKey) continue;
        const auto it = firstOfKey.find(p.refKey);
        if (it != firstOfKey.end()) p.root = it->second;
    }

    LogLine("  ◆付替 (RootKeyセット)");
    for (std::size_t j = 0; j < n; ++j) {
        const TPost& p = posts[j];
        if (p.key == p.refKey || p.key == 0) continue;
        if (p.root < 0) {
            LogLine(Fmt(" NO ROOT[%d] ref:%d", static_cast<int>(j), p.refKey));
            continue;
        }
        TPost& r = posts[static_cast<std::size_t>(p.root)];
        if (r.date < p.date) r.date = p.date;
        LogLine(Fmt(" Root[%d] arYMD:%s", p.root, DateText(r.date).c_str()));
    }
    for (std::size_t k = 0; k < n; ++k) {
        TPost& p = posts[k];
        if (p.key == p.refKey || p.root < 0) continue;
        p.date = posts[static_cast<std::size_t>(p.root)].date;
        LogLine(Fmt("   => ● arYMD[%d]:%s", static_cast<int>(k), DateText(p.date).c_str()));
    }

    LogLine(" ▲ソート");
    std::vector<std::string> sortKeys(n);
    for (std::size_t l = 0; l < n; ++l) {
        const TPost& p = posts[l];
        sortKeys[l] = Fmt("%6.6f-%4.4d", 100000.0 - p.date, p.key);
        LogLine(Fmt("Sort[%d] (%4.4d) Ref(%4.4d) %s ★KEY:%s", static_cast<int>(l), p.key, p.refKey,
                    DateText(p.date).c_str(), sortKeys[l].c_str()));
    }
    // Equal sort keys (duplicate keys) keep their file order; no line is lost.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareTextCI(sortKeys[a], sortKeys[b]) < 0;
    });

    std::string text;
    text.reserve(n * 160);
    for (const std::size_t i : order) {
        LogLine(sortKeys[i]);
        const std::string line = ConvOutLine(lines[i]);
        LogLine("  line:" + CutBytes(line, 20));
        text += line;
        text += "\r\n";
    }
    const bool written = out.Write(text) && out.Commit(&err);
    in.Close();
    if (!written) {
        message = "ファイルを書き込めません : " + outPath + " (" + err + ")";
        return false;
    }
    LogLine(" End MakeOutData");
    return true;
}

bool ExecPerform(const std::string& root, const std::string& user, const std::string& inName,
                 const std::string& outName, std::string& message) {
    LogLine(".ExecPerform :" + user);
    if (!CheckBoardName(user, message)) return false;
    const std::string dir = BoardDataDir(root, user);
    LogLine("dir:" + dir);
    message.clear();
    return MakeOutData(dir, inName, outName, message);
}

int AmbrelCommandLine(const std::vector<std::string>& args) {
    return RunBoardProgram(args, "Ellory.log",
                           [](const std::string& root, const std::vector<std::string>& a, std::string& out) {
                               std::string message;
                               ExecPerform(root, BoardArg(a, 3), BoardArg(a, 4), BoardArg(a, 5), message);
                               OutLine(out, message);
                               LogLine(message);
                           });
}
