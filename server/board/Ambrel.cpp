#include "server/board/Ambrel.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/fs/Fs.h"
#include "server/board/BoardCommon.h"
#include "shared/core/BoardFiles.h"
#include "shared/core/DateTime.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/WaitOpen.h"

namespace {

// The TABs of the text, eight bytes at a time.
std::size_t CountTabs(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    std::size_t tabs = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        word ^= kOnes * '\t';  // TAB bytes become zero
        // The high bit of each byte that is zero, and of no other byte.
        const std::uint64_t zero = ~(((word & kLow7) + kLow7) | word | kLow7);
        tabs += static_cast<std::size_t>(((zero >> 7) * kOnes) >> 56);
    }
    for (; i < text.size(); ++i) tabs += text[i] == '\t';
    return tabs;
}

// Fields are cut at TAB while text remains, so a trailing TAB adds no field.
// TAB is never part of a double-byte character.
std::size_t CountFields(std::string_view line) {
    if (line.empty()) return 0;
    const std::size_t tabs = CountTabs(line);
    return line.back() == '\t' ? tabs : tabs + 1;
}

// Field `n` (0-based) of the line; empty when the line has no such field.
std::string_view Field(std::string_view line, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t tab = line.find('\t', pos);
        if (tab == std::string_view::npos) return {};
        pos = tab + 1;
    }
    std::size_t end = line.find('\t', pos);
    if (end == std::string_view::npos) end = line.size();
    return line.substr(pos, end - pos);
}

// A log line put together in place: each piece is copied straight into a
// buffer that only grows, without a growing string's bookkeeping per piece
// (the log of a large board is made of millions of pieces).
class TLogText {
public:
    TLogText& Add(std::string_view piece) {
        Room(piece.size());
        if (!piece.empty()) std::memcpy(&buf_[size_], piece.data(), piece.size());
        size_ += piece.size();
        return *this;
    }
    TLogText& AddInt(long long number) {
        constexpr std::size_t kMost = 20;  // "-9223372036854775808"
        Room(kMost);
        char* const at = &buf_[size_];
        size_ += static_cast<std::size_t>(std::to_chars(at, at + kMost, number).ptr - at);
        return *this;
    }
    // Logs the line and starts the next one.
    void Log() {
        LogLine(std::string_view(buf_.data(), size_));
        size_ = 0;
    }

private:
    void Room(std::size_t more) {
        if (buf_.size() - size_ < more) buf_.resize(std::max(2 * buf_.size(), size_ + more));
    }
    std::string buf_ = std::string(256, '\0');
    std::size_t size_ = 0;
};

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
    std::size_t fields = 0;  // CountFields of the line
};

// ConvOutLine of a line of `k` fields (CountFields), appended to `out`.
void AppendOutLine(std::string_view line, std::size_t k, std::string& out) {
    // Every field is written followed by one TAB: the line's own text, with a
    // TAB added unless it already ends in one.
    const bool endsInTab = !line.empty() && line.back() == '\t';
    if (k < 12) {
        out += line;
        if (!endsInTab && !line.empty()) out += '\t';
        return;
    }
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t start12 = 0;
    for (int i = 0; i < 11; ++i) start12 = line.find('\t', start12) + 1;
    std::size_t end12 = line.find('\t', start12);
    if (end12 == npos) end12 = line.size();
    std::size_t end13 = end12;
    std::string_view id;
    if (k >= 13) {
        end13 = line.find('\t', end12 + 1);
        if (end13 == npos) end13 = line.size();
        id = line.substr(end12 + 1, end13 - end12 - 1);
        if (id == "$ID") id = {};
    }
    const std::string_view file = line.substr(start12, end12 - start12);
    std::string_view base = file, ext;
    const std::size_t dot = file.find('.');  // "." is never a trail byte
    if (dot != npos) {
        base = file.substr(0, dot);
        ext = file.substr(dot + 1);
    }
    out += line.substr(0, start12);
    if (!base.empty() || !id.empty()) {  // base + "_" + id is not just "_"
        out += base;
        out += '_';
        out += id;
        out += '.';
        out += ext;
    }
    if (k >= 13) {
        out += '\t';
        out += id;
    }
    out += line.substr(end13);
    if (!endsInTab) out += '\t';
}

}  // namespace

std::string ConvOutLine(const std::string& line) {
    std::string out;
    AppendOutLine(line, CountFields(line), out);
    return out;
}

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
    std::string content;
    std::vector<std::string_view> lines;
    if (!in.ReadLines(content, lines)) {
        in.Close();
        message = "ファイルを読めません : " + inPath;
        return false;
    }
    const std::size_t n = lines.size();
    const std::size_t tableSize = n == 0 ? 1 : CountFields(lines[0]) + 1;

    std::vector<TPost> posts(n);
    TLogText log;
    std::string f3;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view line = lines[i];
        TPost& p = posts[i];
        p.fields = CountFields(line);
        if (p.fields > tableSize) LogLine(Fmt(" ERROR: %d", static_cast<int>(tableSize)));
        const std::string_view f1 = Field(line, 0);
        const std::string_view f2 = tableSize > 1 ? Field(line, 1) : std::string_view();
        f3.assign(tableSize > 2 ? Field(line, 2) : std::string_view());
        p.key = StrToIntDef(f1, 0);
        const int ref = StrToIntDef(f2, 0);
        p.refKey = ref != 0 ? ref : p.key;
        log.Add(">key:").AddInt(p.key).Add("   ref:").AddInt(p.refKey).Log();
        TDateTime dt = 0;
        if (!TryStrToDateTime(f3, dt)) {
            LogLine(" ERROR(Date) " + f3);
        } else if (dt > p.date) {
            p.date = dt;
            char number[20];  // the position, written once for its three places
            const char* const end = std::to_chars(number, number + sizeof number, i).ptr;
            const std::string_view at(number, static_cast<std::size_t>(end - number));
            log.Add("=== ct[").Add(at).Add("]  arYMD[").Add(at).Add("]:").Add(f3);
            log.Add(" arRefKey[").Add(at).Add("]:").AddInt(p.refKey).Log();
        }
    }

    // The first post of each thread: the first line holding the reference
    // key. A reply whose first post is missing is a thread of its own.
    // A table at most half full of positions + 1 (0 for an empty slot); a
    // key is looked for from the slot of its hash on.
    int bits = 1;
    while ((std::size_t{1} << bits) < 2 * n) ++bits;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    std::vector<std::size_t> firstOfKey(mask + 1, 0);
    const auto slotOf = [&](int key) {
        const std::uint64_t hash = static_cast<std::uint32_t>(key) * 0x9E3779B97F4A7C15ULL;
        std::size_t slot = static_cast<std::size_t>(hash >> (64 - bits));
        while (firstOfKey[slot] != 0 && posts[firstOfKey[slot] - 1].key != key) slot = (slot + 1) & mask;
        return slot;
    };
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t& first = firstOfKey[slotOf(posts[i].key)];
        if (first == 0) first = i + 1;
    }
    for (TPost& p : posts) {
        if (p.key == p.refKey) continue;
        const std::size_t first = firstOfKey[slotOf(p.refKey)];
        if (first != 0) p.root = static_cast<int>(first - 1);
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
        log.Add(" Root[").AddInt(p.root).Add("] arYMD:").Add(DateText(r.date)).Log();
    }
    for (std::size_t k = 0; k < n; ++k) {
        TPost& p = posts[k];
        if (p.key == p.refKey || p.root < 0) continue;
        p.date = posts[static_cast<std::size_t>(p.root)].date;
        log.Add("   => ● arYMD[").AddInt(static_cast<long long>(k)).Add("]:").Add(DateText(p.date)).Log();
    }

    LogLine(" ▲ソート");
    // The sort keys, one after another in one text.
    std::string keyText;
    keyText.reserve(n * 32);
    std::vector<std::pair<std::size_t, std::size_t>> keySpans(n);  // (start, length) in keyText
    std::string refText;
    // The number of the last key: the posts of a thread, one after another,
    // share it.
    char number[64];
    std::size_t numberSize = 0;
    std::uint64_t numberBits = 0;
    for (std::size_t l = 0; l < n; ++l) {
        const TPost& p = posts[l];
        // "%6.6f-%4.4d"; to_chars rounds exactly as printf does.
        const double value = 100000.0 - p.date;
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        if (l == 0 || bits != numberBits) {
            numberBits = bits;
            const auto r = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, 6);
            numberSize = static_cast<std::size_t>(r.ptr - number);
        }
        const std::size_t start = keyText.size();
        keyText.append(number, numberSize);
        keyText += '-';
        // Threads whose newest posts share the date stay apart: the key of
        // the thread's first post decides between them, then the post's own.
        const bool reply = p.key != p.refKey && p.root >= 0;
        AppendZeroPad(keyText, reply ? posts[static_cast<std::size_t>(p.root)].key : p.key, 4);
        keyText += '-';
        const std::size_t keyAt = keyText.size();
        AppendZeroPad(keyText, p.key, 4);
        keySpans[l] = {start, keyText.size() - start};
        refText.clear();
        AppendZeroPad(refText, p.refKey, 4);
        const std::string_view key(keyText);
        log.Add("Sort[").AddInt(static_cast<long long>(l)).Add("] (").Add(key.substr(keyAt));
        log.Add(") Ref(").Add(refText).Add(") ").Add(DateText(p.date));
        log.Add(" ★KEY:").Add(key.substr(start)).Log();
    }
    const auto sortKey = [&](std::size_t i) {
        return std::string_view(keyText).substr(keySpans[i].first, keySpans[i].second);
    };
    // The keys hold digits, "." and "-" only, so their byte order is the
    // case-blind text order. Each key's first 24 bytes (a whole key of a
    // board of 4-digit keys), zero-padded, are compared as three numbers
    // first: no key holds a zero byte, so a shorter key still sorts before
    // the longer ones it starts.
    constexpr std::size_t kHeadWords = 3;
    struct TOrder {
        std::uint64_t head[kHeadWords];
        std::size_t pos;
    };
    std::vector<TOrder> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view key = sortKey(i);
        unsigned char bytes[8 * kHeadWords] = {};
        std::memcpy(bytes, key.data(), std::min(key.size(), sizeof bytes));
        TOrder& o = order[i];
        for (std::size_t w = 0; w < kHeadWords; ++w) {
            o.head[w] = 0;
            for (std::size_t b = 0; b < 8; ++b) o.head[w] = o.head[w] << 8 | bytes[8 * w + b];
        }
        o.pos = i;
    }
    // Equal sort keys (duplicate keys) keep their file order; no line is lost.
    std::sort(order.begin(), order.end(), [&](const TOrder& a, const TOrder& b) {
        for (std::size_t w = 0; w < kHeadWords; ++w) {
            if (a.head[w] != b.head[w]) return a.head[w] < b.head[w];
        }
        const int c = sortKey(a.pos).compare(sortKey(b.pos));
        return c != 0 ? c < 0 : a.pos < b.pos;
    });

    std::string text;
    constexpr std::size_t kChunk = 1 << 20;
    text.reserve(kChunk + 4096);
    bool written = true;
    for (const TOrder& o : order) {
        const std::size_t i = o.pos;
        LogLine(sortKey(i));
        const std::size_t at = text.size();
        AppendOutLine(lines[i], posts[i].fields, text);
        log.Add("  line:").Add(CutBytes(std::string_view(text).substr(at, 24), 20)).Log();
        text += "\r\n";
        if (text.size() >= kChunk) {
            written = written && out.Write(text);
            text.clear();
        }
    }
    written = written && out.Write(text) && out.Commit(&err);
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
