#include "shared/core/CompareText.h"

#include "platform/encoding/Encoding.h"

namespace {

inline unsigned char Fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

int CompareTextCI(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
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
