#include "server/board/BoardCommon.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/LogCommon.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"

namespace {

// A fault of the run that leaves the output unwritten: to the log and to
// standard error (the web server's error log).
void Fault(const std::string& text) {
    LogLine(text);
    const std::string utf8 = enc::ToUtf8Lossy(text) + "\n";
    std::fputs(utf8.c_str(), stderr);
}

}  // namespace

std::string BoardArg(const std::vector<std::string>& args, int n) {
    if (n < 1 || static_cast<std::size_t>(n) > args.size()) return "";
    return args[static_cast<std::size_t>(n) - 1];
}

bool CheckBoardName(const std::string& name, std::string& message) {
    std::string err;
    if (pfs::IsBareName(name, &err)) return true;
    message = "名前が正しくありません : " + err;
    return false;
}

bool BoardArgsFromUtf8(int argc, char** argv, std::vector<std::string>& args) {
    args.clear();
    for (int i = 1; i < argc; ++i) {
        std::string arg, err;
        if (!enc::FromUtf8(argv[i], arg, &err)) {
            std::fprintf(stderr, "argument %d: %s\n", i, err.c_str());
            return false;
        }
        args.push_back(arg);
    }
    return true;
}

void OutLine(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

int RunBoardProgram(const std::vector<std::string>& args, const std::string& logName,
                    const TBoardJob& job) {
    const std::string arg1 = BoardArg(args, 1);
    std::string root, message;
    if (!BoardRoot(arg1, root, message)) {
        // Without a root there is no log and no output.
        Fault(message);
        return 0;
    }
    OpenLog(1, root + "/Log/" + logName);
    for (std::size_t i = 0; i < args.size(); ++i) {
        LogLine(Fmt("Param[%d]:%s", static_cast<int>(i + 1), args[i].c_str()));
    }

    const std::string outPath = pfs::Normalize(arg1);
    const std::string tmpDir = root + "/Tmp";
    if (!pfs::LiesBelowReal(tmpDir, outPath) || pfs::Normalize(outPath) == tmpDir) {
        Fault("output file is not below " + tmpDir + ": " + arg1);
        CloseLog();
        return 0;
    }
    // The output file is read once by the front program and deleted: no
    // need to wait for the disk.
    pfs::AtomicWriter writer(false);
    std::string err;
    if (!writer.Open(outPath, &err)) {
        Fault("cannot create the output file: " + err);
        CloseLog();
        return 0;
    }

    std::string out;
    try {
        job(root, args, out);
    } catch (const std::exception& e) {
        // Out of memory and the like: the old output stays as it was.
        Fault(std::string("the run failed: ") + e.what());
        CloseLog();
        return 0;
    }

    if (!writer.Write(out) || !writer.Commit(&err)) {
        Fault("cannot write the output file: " + err);
    }
    CloseLog();
    return 0;
}

std::string_view CutBytes(std::string_view text, int bytes) {
    if (bytes <= 0) return {};
    if (static_cast<std::size_t>(bytes) >= text.size()) return text;
    return text.substr(0, FitWholeChars(text, static_cast<std::size_t>(bytes)));
}
