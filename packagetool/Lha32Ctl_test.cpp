// The archiver component's command text and report, and the binding's table
// and command reader (no archiver run).
#include "packagetool/Lha32Ctl.h"

#include <gtest/gtest.h>

#include <cstring>

#include "packagetool/Unlha32H.h"
#include "shared/gui/DialogService.h"

namespace {

// The text after the command letter and " -+".
std::string Switches(const TUnlha& u) {
    // In a text such as L -+ -a1 "x", index 4 is the blank before the first switch and the first
    // blank followed by a quote is at 8, so 4 characters, " -a1", are cut out. Without switches
    // that blank is itself at 4 and the result is empty. The cut relies on a one-letter command.
    const std::string t = u.CommandText();
    return t.substr(4, t.find(" \"") - 4);
}

// A case changes a default object through its function and names the exact switches expected, so
// an option left at its default must add nothing to the text.
TEST(Lha32Ctl, EachOptionGivesItsSwitchInTableOrder) {
    const struct {
        // A plain function pointer is enough because the lambdas below capture nothing; one with a
        // capture would not convert.
        void (*set)(TUnlha&);
        const char* switches;
    } cases[] = {
        {[](TUnlha&) {}, ""},
        {[](TUnlha& u) { u.Options.OpAllAttr = true; }, " -a1"},
        {[](TUnlha& u) { u.Options.OpCompType = ctLH0; }, " -jm0"},
        {[](TUnlha& u) { u.Options.OpCompType = ctLH1; }, " -jm1"},
        {[](TUnlha& u) { u.Options.OpCompType = ctLH6; }, " -jm3"},
        {[](TUnlha& u) { u.Options.OpCompType = ctLH7; }, " -jm4"},
        {[](TUnlha& u) { u.Options.OpDictHalf = true; }, " -e1"},
        {[](TUnlha& u) { u.Options.OpDlgYes = dyReplaceFile | dyDirectory; }, " -jyco"},
        {[](TUnlha& u) { u.Options.OpDlgYes = dyNewFileName | dyDiskSpace | dyFileDelete; }, " -jydkn"},
        {[](TUnlha& u) { u.Options.OpDskChk = false; }, " -f1"},
        {[](TUnlha& u) { u.Options.OpLogDisp = ldPathName; }, " -l1"},
        {[](TUnlha& u) { u.Options.OpLogDisp = ldDetail; }, " -l2"},
        {[](TUnlha& u) { u.Options.OpNameCheck = ncFullCompare; }, " -p1"},
        {[](TUnlha& u) { u.Options.OpNameCheck = ncSubTree; }, " -p2"},
        {[](TUnlha& u) { u.Options.OpReSearch = rsAllSearch; }, " -r2"},
        {[](TUnlha& u) { u.Options.OpROot = false; }, " -jf0"},
        {[](TUnlha& u) { u.Options.OpShortFile = true; }, " -ji1"},
        {[](TUnlha& u) { u.Options.OpTmCheck = false; }, " -c1"},
        {[](TUnlha& u) { u.Options.OpUpdFile = ufNoUpdate; }, " -u0"},
        {[](TUnlha& u) { u.Options.OpUpdFile = ufToOld; }, " -u2"},
        {[](TUnlha& u) { u.Options.OpUpperCase = ucToUpper; }, " -i1"},
        {[](TUnlha& u) { u.Options.OpUpperCase = ucToLower; }, " -i2"},
        {[](TUnlha& u) { u.Options.OpWinSfx = wsNoDialog32; }, " -gw2"},
        {[](TUnlha& u) { u.DlgOptions.OpExtDlg = false; }, " -n1"},
        {[](TUnlha& u) { u.DlgOptions.OpProcessDlg = false; }, " -gn2"},
        // Every switch at once, in the order of the table.
        {[](TUnlha& u) {
             // The assignments here follow no particular order, while the expected text does: the
             // switch order comes from the component's table, not from the order of setting. The
             // -s1 and -gm1 switches are tested in this case alone.
             u.Options.OpAllAttr = u.Options.OpDictHalf = u.Options.OpDirEffect = u.Options.OpShortFile = true;
             u.Options.OpCompType = ctLH1;
             u.Options.OpDlgYes = dyDirectory;
             u.Options.OpDskChk = u.Options.OpROot = u.Options.OpTmCheck = false;
             u.Options.OpLogDisp = ldDetail;
             u.Options.OpNameCheck = ncSubTree;
             u.Options.OpReSearch = rsFileSearch;
             u.Options.OpUpdFile = ufNoUpdate;
             u.Options.OpUpperCase = ucToLower;
             u.Options.OpWinSfx = wsDialog;
             u.DlgOptions = {false, false, false, false};
         },
         " -a1 -jm1 -e1 -x1 -jyc -f1 -l2 -p2 -r1 -jf0 -ji1 -c1 -u0 -i2 -jw1 -n1 -s1 -gm1 -gn2"},
    };
    // A new object for each case keeps one case's options out of the next. The version is given as
    // 70 so that the result does not depend on the built-in version number.
    for (const auto& c : cases) {
        TUnlha u(70);
        c.set(u);
        EXPECT_EQ(c.switches, Switches(u));
        // The reset must undo Options and DlgOptions alike; an option that a case sets and the
        // reset forgets leaves its switch in the text and fails here.
        u.SetDefaultOptions();
        EXPECT_EQ("", Switches(u));
    }
    // One version lower, the same ctLH7 that gave " -jm4" above gives nothing, which pins the
    // limit for this switch between 69 and 70.
    TUnlha old(69);
    old.Options.OpCompType = ctLH7;
    EXPECT_EQ("", Switches(old));
}

// Walks one object through changing settings, so later expectations build on the values set before
// them.
TEST(Lha32Ctl, CommandTextFoldersAndPatterns) {
    TUnlha u(100);
    u.ARCFileName = "/k/Download/MANUAL.lzh";
    // With only the archive set, the command is L, no folder arguments appear and the pattern is
    // "*.*".
    EXPECT_EQ("L -+ \"/k/Download/MANUAL.lzh\" \"*.*\"", u.CommandText());
    u.Command = cmdDirExtract;
    u.WorkDirName = "/tmp";
    u.BaseDirName = "/k/Home/Man";
    // Blanks at both ends are dropped, but the double blank in the middle counts as two separators
    // and leaves an empty argument between the two patterns.
    u.ARCPattern = "  *.htm  *.pdf ";
    EXPECT_EQ("X -+ \"-w/tmp/\"  \"/k/Download/MANUAL.lzh\" \"/k/Home/Man/\" \"*.htm\" \"\" \"*.pdf\"",
              u.CommandText());
    // Folders that already end in a slash must not get a second one; the expected folders are the
    // same as before.
    u.WorkDirName = "/tmp/";
    u.BaseDirName = "/k/Home/Man/";
    u.ARCPattern = "";
    // A command number without a letter, here 14, leaves the text starting with the blank before
    // -+. The emptied pattern gives one empty argument, not "*.*".
    u.Command = 14;
    EXPECT_EQ(" -+ \"-w/tmp/\"  \"/k/Download/MANUAL.lzh\" \"/k/Home/Man/\" \"\"", u.CommandText());
}

TEST(Lha32Ctl, TheTwoCommandTextsOfThePackageTool) {
    TUnlha u(100);
    u.ARCFileName = "/k/Download/MANUAL.lzh";
    u.BaseDirName = "/k/Home/Man";
    u.ARCPattern = "*.htm *.pdf";
    u.Command = cmdUpdate;
    u.Options.OpReSearch = rsFileSearch;
    // Set after OpReSearch, yet -x1 stands before -r1 in the text, again because the table decides
    // the order.
    u.Options.OpDirEffect = true;
    EXPECT_EQ("U -+ -x1 -r1 \"/k/Download/MANUAL.lzh\" \"/k/Home/Man/\" \"*.htm\" \"*.pdf\"", u.CommandText());
    // Only the options go back: -r1 disappears and -x1 has to be asked for again, while the
    // archive name and base folder are still in the second text.
    u.SetDefaultOptions();
    u.ARCPattern = "*.*";
    u.Command = cmdExtract;
    u.Options.OpDirEffect = true;
    // The flags form a set, so the order in which they are joined does not matter: this gives
    // -jyco just as the reverse order does in the table test.
    u.Options.OpDlgYes = dyDirectory | dyReplaceFile;
    EXPECT_EQ("E -+ -x1 -jyco \"/k/Download/MANUAL.lzh\" \"/k/Home/Man/\" \"*.*\"", u.CommandText());
}

TEST(Lha32Ctl, VersionTexts) {
    // The number counts hundredths and the fraction has two digits, so 5 must become 0.05 and not
    // 0.5, and 1000 must become 10.00.
    const std::pair<int, const char*> cases[] = {{97, "0.97"}, {5, "0.05"}, {113, "1.13"}, {0, "0.00"}, {1000, "10.00"}};
    for (const auto& c : cases) EXPECT_EQ(c.second, UnlhaVersionText(c.first)) << c.first;
    EXPECT_EQ("Version 1.13", TUnlha(113).Version());
    EXPECT_EQ(kUnlhaVersion, TUnlha().VersionNumber());
    // Below 70 a compression switch is dropped, so a smaller built-in version would change the
    // commands of objects made without a version.
    EXPECT_GE(kUnlhaVersion, 70);
}

TEST(Lha32Ctl, ReportLines) {
    const struct {
        // The length is passed where the text holds a zero byte, since a plain literal would end
        // there and the bytes after it would not be tested.
        std::string buffer;
        std::vector<std::string> lines;
    } cases[] = {
        {std::string("a\r\nb\r\n\0", 7), {"a\r", "b\r"}},
        {std::string("\0a\n", 3), {}},
        {"x\n\ny", {"x", "", "y"}},
        {std::string("one\0two\n", 8), {"one"}},
    };
    // Only the line feed separates lines, so a carriage return stays on its line and blank lines
    // are kept. The zero byte ends the report even within the given size, and an unfinished last
    // line still counts: "one" is returned, "two" is not.
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        SplitUnlhaReport(c.buffer.data(), c.buffer.size(), lines);
        EXPECT_EQ(c.lines, lines) << c.buffer;
    }
}

TEST(Lha32Ctl, ExecuteWithoutArchiveDebugCancelledOrAQuoteInAName) {
    // Stands in for the real dialogs, so the debug prompt below gets its answer from the script
    // and no window waits for a user.
    TScriptedDialogs dialogs;
    TUnlha u(100);
    EXPECT_EQ(-1, u.Execute());
    u.ARCFileName = "/nowhere/a.lzh";
    u.Debug = true;
    // The answer has to be queued before Execute, which asks and returns within the one call.
    // Cancelling gives -999, distinct from the -1 for a missing archive name.
    dialogs.AnswerNext(idCancel);
    EXPECT_EQ(-999, u.Execute());
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_EQ("Execute Wait|L -+ \"/nowhere/a.lzh\" \"*.*\"", dialogs.Shown()[0]);
    u.Debug = false;
    // Put between quotes, this name would close its own argument and open a second one, /etc.
    // Execute must refuse it, and the reason arrives as a single line in OutputLines.
    u.BaseDirName = "/k/a\" \"/etc";
    std::vector<std::string> lines;
    u.OutputLines = &lines;
    EXPECT_EQ(kUnlhaErrCommand, u.Execute());
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("double quote"));
}

TEST(Unlha32H, BindingTableAndStandBys) {
    int built = 0;
    for (const char* name : kUnlhaFunctionNames) {
        std::string err;
        // A name either has a stand-by or reports an error that begins with the fixed text; find
        // returning 0 tests for the beginning, not just for its presence.
        if (UnlhaCallStandBy(name, err)) ++built;
        else EXPECT_EQ(0u, err.find("Unlha32 Not Found function(")) << name;
    }
    EXPECT_EQ(4, built);
    std::string err;
    // The message names the function without its Unlha prefix.
    EXPECT_FALSE(UnlhaCallStandBy("UnlhaGetArcFileName", err));
    EXPECT_EQ("Unlha32 Not Found function(GetArcFileName)", err);
    EXPECT_TRUE(UnlhaCallStandBy("Unlha", err));
    // Fixing entries 0 and 39 reveals a name added or lost between them, which would shift the
    // later positions.
    EXPECT_EQ(std::string("UnlhaGetVersion"), kUnlhaFunctionNames[0]);
    EXPECT_EQ(std::string("UnlhaClearOwnerWindow"), kUnlhaFunctionNames[39]);
}

TEST(Unlha32H, CommandTextIsReadBack) {
    TUnlhaCommandText c;
    std::string err;
    // The lower-case letter is read as U, the -w is taken off the work folder, and the empty
    // pattern keeps its place between the other two.
    ASSERT_TRUE(ParseUnlhaCommand(
        "u -+ -x1 -r1 \"-w/tmp/\"  \"/k/Download/MANUAL.lzh\" \"/k/Home/Man/\" \"*.htm\" \"\" \"*.pdf\"", c, err));
    EXPECT_EQ('U', c.letter);
    EXPECT_EQ("/tmp/", c.workDir);
    EXPECT_EQ("/k/Download/MANUAL.lzh", c.archive);
    EXPECT_EQ("/k/Home/Man/", c.baseDir);
    EXPECT_EQ((std::vector<std::string>{"*.htm", "", "*.pdf"}), c.patterns);
    // The same object is used again, so baseDir must be emptied by the parse. The only argument
    // after the archive is taken as a pattern here, not as a folder.
    ASSERT_TRUE(ParseUnlhaCommand("L -+ \"a.lzh\" \"*.*\"", c, err));
    EXPECT_EQ("", c.baseDir);
    EXPECT_EQ((std::vector<std::string>{"*.*"}), c.patterns);
    // An unclosed quote and a command without an archive both fail.
    EXPECT_FALSE(ParseUnlhaCommand("L -+ \"a.lzh", c, err));
    EXPECT_FALSE(ParseUnlhaCommand("L -+", c, err));

    // Letters other than U, E and L, and U or E without a base folder, are
    // refused without starting anything.
    char out[256];
    // The fourth text has the letter E and a base folder and is refused all the same; its pattern
    // is *.htm, where the package tool's own E command uses *.*.
    for (const char* text : {"A -+ \"/k/a.lzh\" \"/k/\" \"*.*\"", "X -+ \"/k/a.lzh\" \"/k/\" \"*.*\"",
                             "U -+ \"/k/a.lzh\" \"*.*\"", "E -+ \"/k/a.lzh\" \"/k/\" \"*.htm\""}) {
        EXPECT_EQ(kUnlhaErrCommand, Unlha(0, text, out, sizeof out)) << text;
        EXPECT_NE(0u, std::strlen(out));
    }
}

}  // namespace
