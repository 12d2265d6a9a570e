// The text record database: a record file searched, numbered and updated as
// the front program and the desktop programs do.
// Parts: 0 the record file "Shop.dat", 1 a key, 2 a record line; the first
// byte of part 1 (when there is one) picks the key position (odd: 1, even:
// 2) and the sort direction.
#include <string>

#include "fuzz/FuzzInput.h"
#include "shared/core/pgTextDB.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 3);
    const std::string file = kfuzz::DataDir() + "/Shop.dat";
    const std::string& key = parts[1];
    const std::string& line = parts[2];
    const unsigned char pick = key.empty() ? 1 : static_cast<unsigned char>(key[0]);
    const int keyPos = (pick & 1) ? 1 : 2;
    const int descending = (pick >> 1) & 1;

    static const bool once = [] {
        SetTextDBCount(2);
        return true;
    }();
    (void)once;
    std::string message;
    if (!InitialTextDB(1, keyPos, 1, file, message)) return 0;

    std::string found, buffer, text;
    for (int mode = kTextDBInsert; mode <= kTextDBInsertOrReplace; ++mode) {
        kfuzz::Put(file, parts[0]);
        SearchTextDB(1, "#FIRST", "", found);
        SearchTextDB(1, "#LAST", "", found);
        SearchTextDB(1, key, line, found);
        int keyNumber = 0;
        GetNextKeyTextDB(1, 1, (pick & 4) ? "on" : "", keyNumber, buffer);
        UpdateTextDB(1, mode, descending, key, line, message);
        ChangeTextDBWith(1, descending, key,
                         [&](const std::string& stored, std::string& changed, std::string&) {
                             changed = stored + "\t" + line;
                             return true;
                         },
                         message);
        int next = 0;
        InsertTextDBNext(1, descending,
                         [&](int n, std::string& made, std::string&) {
                             made = std::to_string(n) + "\t" + line;
                             return true;
                         },
                         next, message);
    }
    LinesToBR(line, text);
    BRToLines(text, found);
    kfuzz::Drop(file);
    return 0;
}
