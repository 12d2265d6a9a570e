/*
 * Turns the fields of TUnlha into one command text, hands it to the archiver binding and cuts the
 * report into lines. The caller sets the public fields and then calls Execute, which refuses names
 * that the text can't carry, builds the text with CommandText and, with Debug set, asks before it
 * runs. An option at its default adds no switch: with the archive "a.lzh" and nothing else
 * changed, the text is L -+ "a.lzh" "*.*".
 */
#include "packagetool/Lha32Ctl.h"

#include <cstring>

#include "packagetool/Unlha32H.h"
#include "shared/gui/DialogService.h"

namespace {

constexpr int kReportSize = 65535;

// An empty folder would become "/", the root, so callers test for empty first.
std::string WithSlash(const std::string& dir) {
    return !dir.empty() && dir.back() == '/' ? dir : dir + "/";
}

// Puts the separating blank in front and escapes nothing, which is why Execute refuses a double
// quote.
std::string Quoted(const std::string& s) { return " \"" + s + "\""; }

}  // namespace

std::string UnlhaVersionText(int version) {
    std::string digits = std::to_string(version);
    if (digits.size() < 3) {
        // The zeros fill up to two decimals: 5 becomes "005", whose last two digits give "0.05";
        // 97 becomes "0097" and "0.97".
        digits = "00" + digits;
        return "0." + digits.substr(digits.size() - 2);
    }
    return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

void SplitUnlhaReport(const char* buffer, std::size_t size, std::vector<std::string>& lines) {
    // Never reads past size, even when the buffer holds no NUL.
    const std::size_t len = strnlen(buffer, size);
    std::size_t pos = 0;
    while (pos < len) {
        const char* lf = static_cast<const char*>(std::memchr(buffer + pos, '\n', len - pos));
        const std::size_t end = lf ? static_cast<std::size_t>(lf - buffer) : len;
        // Lines are added to what the list already holds. "a\n\nb" gives "a", an empty line and
        // "b", while an LF at the very end adds no empty line.
        lines.emplace_back(buffer + pos, end - pos);
        pos = end + 1;
    }
}

TUnlha::TUnlha() : TUnlha(UnlhaGetVersion()) {}

TUnlha::TUnlha(int versionNumber) : version_(versionNumber), versionText_(UnlhaVersionText(versionNumber)) {
    SetDefaultOptions();
}

// Names, pattern, command and the other fields keep their values.
void TUnlha::SetDefaultOptions() {
    Options = TOptions();
    DlgOptions = TDlgOptions();
}

bool TUnlha::IsRunning() const { return UnlhaGetRunning(); }

std::string TUnlha::CommandText() const {
    // One letter for each TCommand in the enum's order, 0 to 13; a change to one must be made in
    // the other.
    static const char letters[] = "ACDEFLMNPSTUVX";
    std::string t;
    if (Command >= 0 && Command <= 13) t += letters[Command];
    t += " -+";
    const TOptions& o = Options;
    if (o.OpAllAttr) t += " -a1";
    switch (o.OpCompType) {
    case ctLH0: t += " -jm0"; break;
    case ctLH1: t += " -jm1"; break;
    case ctLH5: break;
    case ctLH6: t += " -jm3"; break;
    // Below version 70 no switch is written, so the text is the same as for ctLH5.
    case ctLH7: if (version_ >= 70) t += " -jm4"; break;
    }
    if (o.OpDictHalf) t += " -e1";
    if (o.OpDirEffect) t += " -x1";
    if (o.OpDlgYes) {
        t += " -jy";
        // Each set bit adds its letter, in this order: dyDirectory with dyReplaceFile gives "
        // -jyco".
        const std::pair<unsigned, char> yes[] = {{dyDirectory, 'c'}, {dyFileDelete, 'd'}, {dyDiskSpace, 'k'},
                                                 {dyNewFileName, 'n'}, {dyReplaceFile, 'o'}};
        for (const auto& y : yes) {
            if (o.OpDlgYes & y.first) t += y.second;
        }
    }
    if (!o.OpDskChk) t += " -f1";
    if (o.OpLogDisp == ldPathName) t += " -l1";
    if (o.OpLogDisp == ldDetail) t += " -l2";
    if (o.OpNameCheck == ncFullCompare) t += " -p1";
    if (o.OpNameCheck == ncSubTree) t += " -p2";
    if (o.OpReSearch == rsFileSearch) t += " -r1";
    if (o.OpReSearch == rsAllSearch) t += " -r2";
    if (!o.OpROot) t += " -jf0";
    if (o.OpShortFile) t += " -ji1";
    if (!o.OpTmCheck) t += " -c1";
    if (o.OpUpdFile == ufNoUpdate) t += " -u0";
    if (o.OpUpdFile == ufToOld) t += " -u2";
    if (o.OpUpperCase == ucToUpper) t += " -i1";
    if (o.OpUpperCase == ucToLower) t += " -i2";
    // Indexed by TOpWinSfx, so the order must match the enum.
    static const char* const sfx[] = {"", " -jw1", " -jw2", " -gw1", " -gw2"};
    t += sfx[o.OpWinSfx];
    if (!DlgOptions.OpExtDlg) t += " -n1";
    if (!DlgOptions.OpSkipDlg) t += " -s1";
    if (!DlgOptions.OpErrorDlg) t += " -gm1";
    if (!DlgOptions.OpProcessDlg) t += " -gn2";
    // The switch stands inside the quotes with its folder, so a path with blanks stays one
    // argument.
    if (!WorkDirName.empty()) t += " \"-w" + WithSlash(WorkDirName) + "\" ";
    t += Quoted(ARCFileName);
    if (!BaseDirName.empty()) t += Quoted(WithSlash(BaseDirName));
    // Patterns: each blank ends one, so two blanks in a row give an empty one.
    std::string rest = ARCPattern;
    const size_t first = rest.find_first_not_of(' ');
    // Blanks at both ends go first, or they would give empty patterns. "a  b" then becomes "a" ""
    // "b", and a pattern that is empty or all blanks still gives one "".
    rest = first == std::string::npos ? std::string() : rest.substr(first, rest.find_last_not_of(' ') - first + 1);
    for (size_t blank; (blank = rest.find(' ')) != std::string::npos;) {
        t += Quoted(rest.substr(0, blank));
        rest.erase(0, blank + 1);
    }
    t += Quoted(rest);
    return t;
}

int TUnlha::Execute() {
    if (ARCFileName.empty()) return -1;
    UnlhaSetCursorMode(DisplayCSR);
    // In the background the archiver gets no owner window.
    const std::uintptr_t owner = ExecMode == exForeGround ? ApplicationWindow : 0;
    for (const std::string* s : {&ARCFileName, &BaseDirName, &WorkDirName, &ARCPattern}) {
        if (s->find('"') != std::string::npos) {
            if (OutputLines) OutputLines->push_back("Unlha: a name holds a double quote: " + *s);
            return kUnlhaErrCommand;
        }
    }
    const std::string text = CommandText();
    // Filled with NULs, so a report shorter than the buffer ends where the archiver stopped
    // writing.
    std::string buffer(kReportSize, '\0');
    // The question shows the exact text that would run, and comes before the archiver is called.
    if (Debug && Dialogs().MessageBox(text, "Execute Wait", mbOKCancel | mbIconQuestion) != idOK) return -999;
    const int result = Unlha(owner, text, buffer.data(), kReportSize);
    // The report is passed on whatever the result, so a failed run's lines arrive too.
    if (OutputLines) SplitUnlhaReport(buffer.data(), buffer.size(), *OutputLines);
    return result;
}
