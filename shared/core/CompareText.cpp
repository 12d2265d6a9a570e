#include "shared/core/CompareText.h"

#include "platform/encoding/Encoding.h"

namespace {

inline unsigned char Fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The leading runs of digits of two texts that both start with one: by their
// number (leading zeros aside), then equal numbers by their text ("0041"
// before "41"). `i` and `j` are set past the runs; 0 when the runs are the
// same text.
int CompareLeadingNumbers(std::string_view a, std::string_view b, std::size_t& i, std::size_t& j) {
    std::size_t ea = 0, eb = 0;
    while (ea < a.size() && IsDigit(a[ea])) ++ea;
    while (eb < b.size() && IsDigit(b[eb])) ++eb;
    std::size_t za = 0, zb = 0;
    while (za + 1 < ea && a[za] == '0') ++za;
    while (zb + 1 < eb && b[zb] == '0') ++zb;
    const std::size_t la = ea - za, lb = eb - zb;
    if (la != lb) return la < lb ? -1 : 1;
    const int c = a.substr(za, la).compare(b.substr(zb, lb));
    if (c != 0) return c < 0 ? -1 : 1;
    const int t = a.substr(0, ea).compare(b.substr(0, eb));
    if (t != 0) return t < 0 ? -1 : 1;
    i = ea;
    j = eb;
    return 0;
}

}  // namespace

int CompareTextCI(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    if (!a.empty() && !b.empty() && IsDigit(a[0]) && IsDigit(b[0])) {
        const int c = CompareLeadingNumbers(a, b, i, j);
        if (c != 0) return c;
    }
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = a[i], cb = b[j];
        const bool da = enc::IsLeadByte(ca) && i + 1 < a.size();
        const bool db = enc::IsLeadByte(cb) && j + 1 < b.size();
        if (da && db) {
            // Whole double-byte characters, byte for byte.
            if (ca != cb) return ca < cb ? -1 : 1;
            const unsigned char ta = a[i + 1], tb = b[j + 1];
            if (ta != tb) return ta < tb ? -1 : 1;
            i += 2;
            j += 2;
            continue;
        }
        const unsigned char fa = da ? ca : Fold(ca);
        const unsigned char fb = db ? cb : Fold(cb);
        if (fa != fb) return fa < fb ? -1 : 1;
        // Equal first bytes yet one side double-byte: cannot happen (the lead
        // byte decides), so both are single bytes here.
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string FoldCaseCI(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = out[i];
        if (enc::IsLeadByte(c) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        out[i] = static_cast<char>(Fold(c));
    }
    return out;
}
