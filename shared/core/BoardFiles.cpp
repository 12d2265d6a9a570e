/*
 * Builds the paths of a board's files and reads its index. A caller gets the lines from
 * ReadIndexLines and passes each to IndexLineNumber, whose 0 marks a line without a usable thread
 * number.
 */
#include "shared/core/BoardFiles.h"

#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"

std::string BoardDataDir(const std::string& root, const std::string& user) {
    return UserFolder(root + "/User", user) + "/Data";
}

std::string BoardIndexName(const std::string& board) { return board + ".dat"; }

// `n` is not checked here; 7 gives "0007".
std::string ThreadFilePath(const std::string& base, int n) { return base + ZeroPad(n, 4) + ".dat"; }

bool ReadIndexLines(const std::string& path, std::vector<std::string>& lines,
                    std::string& message) {
    lines.clear();
    if (!WaitOpen(2, 1, path, message)) return false;
    // The same slot number WaitOpen was given; the two must change together.
    TTextFile& f = TextSlot(2);
    std::string line;
    while (f.ReadLn(line)) lines.push_back(line);
    f.Close();
    return true;
}

int IndexLineNumber(const std::string& line, std::string& rest) {
    rest = line;
    const std::string field = GetToken("\t", rest);
    const int n = StrToIntDef(field, 0);
    return n >= 1 && n <= kMaxBoardThread ? n : 0;
}
