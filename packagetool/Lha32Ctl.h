#pragma once
// TUnlha, the archiver component of the package tool: it holds the archive
// name, patterns, folders, command and options, turns them into the command
// text of the archiver binding (Unlha32H) and runs it. Texts are Shift_JIS;
// folders end in "/" in the command text.
#include <cstdint>
#include <string>
#include <vector>

enum TCommand : int {
    cmdAdd, cmdComment, cmdDelete, cmdExtract, cmdFreshen, cmdList, cmdMove,
    cmdRename, cmdPrint, cmdSfx, cmdTest, cmdUpdate, cmdView, cmdDirExtract,
};
enum TExecMode { exForeGround, exBackGround };
enum TOpCompType { ctLH0, ctLH1, ctLH5, ctLH6, ctLH7 };
enum TOpLogDisp { ldFileOnly, ldPathName, ldDetail };
enum TOpNameCheck { ncNormal, ncFullCompare, ncSubTree };
enum TOpReSearch { rsCurrent, rsFileSearch, rsAllSearch };
enum TOpUpdFile { ufNoUpdate, ufToLatest, ufToOld };
enum TOpUpperCase { ucNoTrans, ucToUpper, ucToLower };
enum TOpWinSfx { wsNone, wsDialog, wsNoDialog, wsDialog32, wsNoDialog32 };

// The members of OpDlgYes, as bits.
enum TDlgYes : unsigned {
    dyDirectory = 1u << 0, dyFileDelete = 1u << 1, dyDiskSpace = 1u << 2,
    dyNewFileName = 1u << 3, dyReplaceFile = 1u << 4,
};

struct TOptions {
    bool OpAllAttr = false;
    TOpCompType OpCompType = ctLH5;
    bool OpDictHalf = false;
    bool OpDirEffect = false;
    unsigned OpDlgYes = 0;  // TDlgYes bits
    bool OpDskChk = true;
    TOpLogDisp OpLogDisp = ldFileOnly;
    TOpNameCheck OpNameCheck = ncNormal;
    TOpReSearch OpReSearch = rsCurrent;
    bool OpROot = true;
    bool OpShortFile = false;
    bool OpTmCheck = true;
    TOpUpdFile OpUpdFile = ufToLatest;
    TOpUpperCase OpUpperCase = ucNoTrans;
    TOpWinSfx OpWinSfx = wsNone;
};

struct TDlgOptions {
    bool OpExtDlg = true;
    bool OpSkipDlg = true;
    bool OpErrorDlg = true;
    bool OpProcessDlg = true;
};

// "0.97" for 97, "0.05" for 5, "1.13" for 113.
std::string UnlhaVersionText(int version);

// Splits an archiver report into lines: up to the first NUL, cut at each LF
// (a CR before it stays at the line's end); a text after the last LF is a
// line too.
void SplitUnlhaReport(const char* buffer, std::size_t size, std::vector<std::string>& lines);

class TUnlha {
public:
    // The version number is asked of the binding.
    TUnlha();
    // With a given version number (tests of the version-dependent switches).
    explicit TUnlha(int versionNumber);

    std::string ARCFileName;
    std::string ARCPattern = "*.*";
    std::string BaseDirName;
    int Command = cmdList;  // a TCommand; a value outside 0-13 gives no letter
    bool Debug = false;
    bool DisplayCSR = true;
    TDlgOptions DlgOptions;
    TExecMode ExecMode = exForeGround;
    TOptions Options;
    std::string WorkDirName;
    // When set, Execute appends the report's lines.
    std::vector<std::string>* OutputLines = nullptr;
    // The window the archiver would be owned by in exForeGround.
    std::uintptr_t ApplicationWindow = 0;

    // "Version " + the version text.
    std::string Version() const { return "Version " + versionText_; }
    int VersionNumber() const { return version_; }

    // Every Options and DlgOptions property back to its default.
    void SetDefaultOptions();
    bool IsRunning() const;

    // The command text Execute hands to the archiver.
    std::string CommandText() const;

    // Runs the command text: the archiver's result (0 on success); -1 when
    // ARCFileName is empty, -999 when the Debug question ("Execute Wait",
    // through the dialog service) was not answered OK, and kUnlhaErrCommand
    // when a name, folder or pattern holds a double quote (the command text
    // could not carry it); in these cases the archiver is not called.
    int Execute();

private:
    int version_;
    std::string versionText_;
};
