/*
 * Runs the form-entry program against a temporary root and judges it by the output file, the log,
 * the fault reports and the returned run state. A test writes entry and data files, takes the
 * plain argument list, changes single arguments and hands it to RunQuillet, or to GetParameters
 * alone where parsing is the subject. Files stay in the root until the test ends, so the later
 * steps of a test build on what earlier steps wrote or left out. The last test starts the built
 * binary as a child process instead.
 */
#include "server/entry/Quillet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/process/Process.h"
#include "server/entry/QuilletFixture.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

class QuilletTest : public QuilletFixture {
protected:
    // The 17 arguments of a plain run of entry "shop" with data "shop.dat".
    std::vector<std::string> Args() const {
        // Argument n sits at index n - 1, so a[3] in the tests is argument 4 (the entry) and a[4]
        // is argument 5 (the output file). Arguments 4 and 7 both name "shop", which is why a
        // single missing shop.ext can stop a plain run at either of them.
        return {"/bn/Mordaunt.exe", "taro", "master", "shop", "Tmp/out.htm", "shop.dat", "shop",
                "next", "1", "-1", "0", "0", "880", "-0", "-0", "", ""};
    }
    std::string Out() const { return root + "/Tmp/out.htm"; }
    std::string Log() const { return kel::ReadBytes(home + "/Tmp/Log/Quillet.log"); }
    // Takes the name without its extension. Writing the same name again replaces the definition
    // for the runs that follow.
    void Entry(const std::string& name, const std::string& body) {
        kel::WriteBytes(entryDir + "/" + name + ".ext", body);
    }
    // Expects the result 0 for failing runs too: a failure shows in the output file, the log or
    // the faults, not in the return value. A fresh state is made per call, so runs share just the
    // files and the collected faults.
    TRunState Run(const std::vector<std::string>& args) {
        TRunState rs = State(args);
        EXPECT_EQ(RunQuillet(rs), 0);
        return rs;
    }
};

// Calls GetParameters directly, so no entry or data file is needed. The first and last rows share
// arguments 10 and 13 and differ in the record key: "-1" with "881" gives the key "-1" when no
// record is named, while "shop;0012" keeps "99999". In "shop;a@b" the ";" splits first, so the "@"
// stays part of the record.
TEST_F(QuilletTest, ArgumentTable) {
    struct Case {
        const char* arg4;
        const char* arg10;
        const char* arg13;
        const char* entry;
        const char* record;
        const char* sysKey;
    } cases[] = {
        {"shop;0012", "-1", "881", "shop", "0012", "99999"},
        {"shop@x", "", "880", "shop", "SYSSUB", "99999"},
        {"shop;a@b", "5", "880", "shop", "a@b", "99999"},
        {"shop", "-1", "880", "shop", "", "99999"},
        {"shop", "-1", "881", "shop", "", "-1"},
    };
    // The arguments are rebuilt for each row, so a change made for one row cannot leak into the
    // next.
    for (const auto& c : cases) {
        std::vector<std::string> a = Args();
        a[3] = c.arg4;
        a[9] = c.arg10;
        a[12] = c.arg13;
        TRunState rs = State(a);
        std::string msg;
        ASSERT_TRUE(GetParameters(rs, msg));
        EXPECT_EQ(rs.entry, c.entry) << c.arg4;
        EXPECT_EQ(rs.glRecord, c.record) << c.arg4;
        EXPECT_EQ(rs.sys_key, c.sysKey) << c.arg4 << " " << c.arg10 << " " << c.arg13;
    }

    struct Keys {
        const char* arg14;
        std::vector<std::string> keywords;
    } keys[] = {
        {"-0", {}},
        {"", {}},
        {"a", {"a"}},
        {"a,,b", {"a"}},
        {"a,b,", {"a", "b"}},
        {"1,2,3,4,5,6,7,8,9", {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    // The keyword list ends at the first empty piece, so "a,,b" yields just "a", and a ninth
    // keyword is dropped.
    for (const auto& k : keys) {
        std::vector<std::string> a = Args();
        a[13] = k.arg14;
        TRunState rs = State(a);
        std::string msg;
        ASSERT_TRUE(GetParameters(rs, msg));
        // keywordCount is the index of the last keyword, not their number: -1 for none, 1 for
        // "a,b,". The cast comes before the subtraction because an unsigned size of 0 minus 1
        // would wrap around.
        EXPECT_EQ(rs.keywordCount, static_cast<int>(k.keywords.size()) - 1) << k.arg14;
        for (std::size_t i = 0; i < k.keywords.size(); ++i) EXPECT_EQ(rs.keywords[i], k.keywords[i]);
    }

    struct Sorts {
        const char* a11;
        const char* a12;
        int s1, s2;
    } sorts[] = {{"abc", "3", 0, 0}, {"2", "x", 2, 0}, {"2", "-4", 2, -4}, {"", "", 0, 0}};
    // The two sort fields are parsed independently: text that is no integer gives 0 without
    // disturbing the other field, and a negative number keeps its sign.
    for (const auto& s : sorts) {
        std::vector<std::string> a = Args();
        a[10] = s.a11;
        a[11] = s.a12;
        TRunState rs = State(a);
        std::string msg;
        ASSERT_TRUE(GetParameters(rs, msg));
        EXPECT_EQ(rs.sortField1, s.s1);
        EXPECT_EQ(rs.sortField2, s.s2);
    }

    // An empty argument 5 is refused with a message, unlike the odd values above, which fall back
    // to defaults.
    std::vector<std::string> a = Args();
    a[4] = "";
    TRunState rs = State(a);
    std::string msg;
    EXPECT_FALSE(GetParameters(rs, msg));
    EXPECT_EQ(msg, "パラメータが指定されていません");
}

// Without argument 5 there is no file to put a failure line in, so the message has to be looked
// for in the log.
TEST_F(QuilletTest, NoOutputArgumentWritesNothing) {
    std::vector<std::string> a = Args();
    a[4] = "";
    Run(a);
    EXPECT_NE(Log().find("パラメータが指定されていません"), std::string::npos);
    EXPECT_FALSE(pfs::Exists(Out()));
}

// The steps depend on their order: shop.ext is absent at first, then exists so that the check of
// argument 7 passes and later failures can be reached. Comparing the whole output file also shows
// that a run replaces the previous text instead of appending to it.
TEST_F(QuilletTest, FailureLines) {
    // The link entry is missing.
    Run(Args());
    EXPECT_EQ(kel::ReadBytes(Out()),
              "<br><font color=red><b>エントリが指定されていません</b></font> :shop.ext\r\n");
    EXPECT_NE(Log().find(entryDir + "/shop.ext"), std::string::npos);  // the full path only in the log

    // The entry of argument 4 cannot be read.
    Entry("shop", ItemLine(1, {{2, "Label"}, {4, "x"}}));
    // Argument 7 still names the existing "shop", so the failure comes from argument 4.
    std::vector<std::string> a = Args();
    a[3] = "other";
    Run(a);
    EXPECT_EQ(kel::ReadBytes(Out()), "(Quillet)otherエントリが見つかりません other.ext\r\n");

    // An 800th item.
    std::string big;
    // Items 1 to 799 are accepted; number 800 triggers the message.
    for (int i = 1; i <= 800; ++i) big += ItemLine(i, {{2, "Label"}});
    Entry("big", big);
    a[3] = "big";
    Run(a);
    EXPECT_EQ(kel::ReadBytes(Out()), "(Quillet)bigMAX Item Over\r\n");

    // The data file is missing, without and with an item of attribute 334.
    Run(Args());
    EXPECT_EQ(kel::ReadBytes(Out()), "<font color=red><b>データが存在しません</b></font>\r\n");
    // Two items carry attribute 334. The value of the first replaces the standard message with its
    // markup unescaped, and "later" does not appear.
    Entry("shop", ItemLine(1, {{2, "Label"}, {4, "x"}}) +
                      ItemLine(2, {{2, "Label"}, {4, "<b>休業中です</b>"}, {7, "334"}}) +
                      ItemLine(3, {{2, "Label"}, {4, "later"}, {7, "334"}}));
    Run(Args());
    EXPECT_EQ(kel::ReadBytes(Out()), "<b>休業中です</b>\r\n");

    // A name that is not bare.
    a = Args();
    a[1] = "../taro";
    Run(a);
    EXPECT_EQ(kel::ReadBytes(Out()),
              "<br><font color=red><b>パラメータが正しくありません</b></font> :../taro\r\n");
    // The refused name is shown escaped, so "<y>" reaches the page as "&lt;y&gt;".
    a = Args();
    a[5] = "x/<y>";
    Run(a);
    EXPECT_EQ(kel::ReadBytes(Out()),
              "<br><font color=red><b>パラメータが正しくありません</b></font> :x/&lt;y&gt;\r\n");
}

TEST_F(QuilletTest, AnExceptionEndsTheRunWithAFailureLine) {
    // Nothing in a run throws by design. A fault that throws all the same
    // (here the reader of the environment, asked for the browser's name by
    // an output item while the records are written) ends the run with one failure line, the
    // exception's text in the log and the fault report, and none of the page
    // made so far.
    Entry("shop", ItemLine(1, {{2, "Label"}, {4, "before"}}) + ItemLine(2, {{2, "Output"}, {7, "720"}}));
    // One record is needed, since the output item that asks for the browser's name is reached
    // while a record is written.
    kel::WriteBytes(dataDir + "/shop.dat", "0001\ta\r\n");
    TRunState rs = State(Args());
    // Replaces the fixture's reader. Other names give an empty string, so the run gets as far as
    // the records before it fails.
    rs.getEnv = [](const std::string& name) -> std::string {
        if (name == "HTTP_USER_AGENT") throw std::runtime_error("no environment for " + name);
        return std::string();
    };
    EXPECT_EQ(RunQuillet(rs), 0);
    EXPECT_EQ(kel::ReadBytes(Out()), "<br><font color=red><b>処理中にエラーが発生しました</b></font>\r\n");
    EXPECT_NE(Log().find("ERROR (Quillet) exception: no environment for HTTP_USER_AGENT"),
              std::string::npos);
    // Exactly one report is expected, made of the program name and the same text that the log
    // holds.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "Quillet: ERROR (Quillet) exception: no environment for HTTP_USER_AGENT");
}

// Holds an entry file open for writing during a run, so that reading it uses up its tries. The
// fixture's retries of 2 with 10 milliseconds keep the wait short.
TEST_F(QuilletTest, BusyEntryFiles) {
    Entry("shop", ItemLine(1, {{2, "Label"}, {4, "x"}}));
    Entry("link", ItemLine(1, {{2, "Text"}, {11, "%a"}}));
    kel::WriteBytes(dataDir + "/shop.dat", "");
    std::vector<std::string> a = Args();
    {
        // The run has to stay inside this block: the writer holds the file until the block ends,
        // and shop.ext must be readable again for the next step to get as far as link.ext.
        pfs::File writer;  // another program writes the entry of argument 4
        ASSERT_EQ(writer.Open(entryDir + "/shop.ext", pfs::OpenMode::ReadWrite), pfs::OpenResult::Ok);
        Run(a);
    }
    EXPECT_EQ(kel::ReadBytes(Out()),
              "(Quillet)shopERROR ReadFormEntry ファイル Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ! : shop.ext\r\n");
    a[6] = "link";
    {
        pfs::File writer;  // ... and the entry text file of argument 7
        ASSERT_EQ(writer.Open(entryDir + "/link.ext", pfs::OpenMode::ReadWrite), pfs::OpenResult::Ok);
        Run(a);
    }
    EXPECT_EQ(kel::ReadBytes(Out()), "ReadEntryText:ファイル Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ! : link.ext\r\n");
    // With both writers gone the same arguments give a normal page, even though the data file is
    // empty.
    TRunState rs = Run(a);
    EXPECT_NE(kel::ReadBytes(Out()).find("SYSKEYMAX"), std::string::npos);
    EXPECT_EQ(rs.arValue, std::vector<std::string>{"%a"});  // the link entry's variables
}

TEST_F(QuilletTest, NormalRunReadsDefinitionAndVariables) {
    // The last line, "GNUM", is no item, so glCount is 7. Item 6 fills column 11 as well, but its
    // "on" is not collected as a variable; arValue holds the names of the three Text items alone.
    Entry("shop", ItemLine(1, {{2, "Text"}, {4, "&3"}, {8, "1"}, {9, "1"}, {11, "%name"}}) +
                      ItemLine(2, {{2, "Text"}, {4, "&x"}, {7, "53"}, {8, "1"}, {9, "2"}, {11, "%pw"}}) +
                      ItemLine(3, {{2, "Text"}, {4, "&99"}, {8, "2"}, {9, "1"}, {11, "%price"}}) +
                      ItemLine(4, {{2, "System"}, {4, "BLANK"}, {7, "813"}}) +
                      ItemLine(5, {{2, "System"}, {4, "2"}, {7, "260"}}) +
                      ItemLine(6, {{2, "System"}, {7, "382"}, {11, "on"}}) +
                      ItemLine(7, {{2, "Submit"}, {4, "送信"}}) + "GNUM\t2\t2\t2\r\n");
    kel::WriteBytes(dataDir + "/shop.dat", "0001\ta\r\n");
    TRunState rs = Run(Args());
    EXPECT_NE(kel::ReadBytes(Out()).find("SYSKEYMAX"), std::string::npos);
    EXPECT_EQ(rs.glCount, 7);
    EXPECT_EQ(rs.arForm[1][FM_VALUE], "master");  // "&3": argument 3
    EXPECT_EQ(rs.arForm[2][FM_VALUE], "&x");      // not a number: left
    EXPECT_EQ(rs.arForm[3][FM_VALUE], "");        // no such argument
    EXPECT_EQ(rs.glTgOption, " tarGet=\"_blank\"");
    EXPECT_TRUE(rs.TBL_ALL_VALID);
    EXPECT_EQ(rs.kinshiLevel, 2);
    EXPECT_EQ(rs.arValue, (std::vector<std::string>{"%name", "%pw", "%price"}));
    // arIndex runs parallel to arValue: "%price" is at position 2 in both, and its item number is
    // 3.
    EXPECT_EQ(rs.arIndex, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rs.arForm[3][FM_TEMP], "3");
    EXPECT_EQ(rs.curTDNumber, 4);
    const std::string log = Log();
    EXPECT_NE(log.find("Parm[3]:master"), std::string::npos);
    // The unresolved "&x" belongs to the password item, so the log gives its length, 2 bytes, in
    // place of the text.
    EXPECT_NE(log.find("Error パラメータ変数 <2 bytes>"), std::string::npos);
    EXPECT_EQ(log.find("&x"), std::string::npos);  // a password item's value stays out of the log
    EXPECT_NE(log.find("  Normal End"), std::string::npos);
}

TEST_F(QuilletTest, RecordFile) {
    const std::string rec = root + "/Tmp/rec.txt";
    // The marker may follow other text and its case does not matter; line ends may be CRLF or LF.
    // "x-4" gives 0 and 0, as a bad first number drops the second too, while "5-y" keeps the 5.
    kel::WriteBytes(rec, "xREC:12-3\tvalue one\r\nrec:x-4\tv2\r\nREC:5-y\tv3\nno marker\n");
    std::vector<std::string> a = Args();
    a[14] = "rec.txt";
    TRunState rs = Run(a);
    // A record file that was accepted is removed by the run.
    EXPECT_FALSE(pfs::Exists(rec));
    // Four lines give five elements: the lists end with one empty element more than there are
    // lines.
    ASSERT_EQ(rs.recValue.size(), 5u);
    EXPECT_EQ(rs.recFirst, (std::vector<int>{12, 0, 5, 0, 0}));
    EXPECT_EQ(rs.recSecond, (std::vector<int>{3, 0, 0, 0, 0}));
    EXPECT_EQ(rs.recValue, (std::vector<std::string>{"value one", "v2", "v3", "", ""}));

    // Outside Tmp, through a link or too large: refused and left in place.
    const std::string outside = root + "/User/taro/Data/rec.txt";
    kel::WriteBytes(outside, "REC:1-1\tx\r\n");
    a[14] = "../User/taro/Data/rec.txt";
    Run(a);
    EXPECT_TRUE(pfs::Exists(outside));
    a[14] = outside;
    Run(a);
    EXPECT_TRUE(pfs::Exists(outside));
    // The link itself lies in Tmp but its target does not. Neither may be removed, and the record
    // list stays at its one empty element.
    ASSERT_EQ(symlink(outside.c_str(), (root + "/Tmp/link.txt").c_str()), 0);
    a[14] = "link.txt";
    rs = Run(a);
    EXPECT_TRUE(pfs::Exists(outside));
    EXPECT_TRUE(pfs::Exists(root + "/Tmp/link.txt"));
    EXPECT_EQ(rs.recValue.size(), 1u);
    // One byte over the limit is enough for refusal. The file has to be written anew because the
    // first run removed it.
    kel::WriteBytes(rec, std::string(kMaxRecordFileSize + 1, 'x'));
    a[14] = "rec.txt";
    Run(a);
    EXPECT_TRUE(pfs::Exists(rec));
    EXPECT_NE(Log().find(" ERROR ReadRecordFile"), std::string::npos);
}

// No entry is written here, so an accepted path receives the missing-entry line and a refused one
// leaves a fault report. Relative paths start at the root, and ".." is resolved before the check:
// "Tmp/sub/../abs.htm" is accepted although "sub" does not exist, while "Tmp/../Home/x.htm" is
// refused.
TEST_F(QuilletTest, OutputFileStaysInTmp) {
    struct Case {
        std::string arg5;
        std::string written;  // empty: nothing may be written
    } cases[] = {
        {"Tmp/out.htm", root + "/Tmp/out.htm"},
        {root + "/Tmp/sub/../abs.htm", root + "/Tmp/abs.htm"},
        {"out/x.htm", ""},
        {"Tmp/../Home/x.htm", ""},
        {"Tmp", ""},
        {root + "/User/taro/Data/x.htm", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> a = Args();
        a[4] = c.arg5;
        // Cleared per case, so the count of 1 below belongs to this case alone.
        faults.clear();
        Run(a);
        if (c.written.empty()) {
            EXPECT_EQ(faults.size(), 1u) << c.arg5;
            EXPECT_NE(Log().find("ERROR OpenOutFile:"), std::string::npos);
        } else {
            EXPECT_NE(kel::ReadBytes(c.written).find("エントリが指定されていません"), std::string::npos) << c.arg5;
        }
    }
    EXPECT_FALSE(pfs::Exists(root + "/out/x.htm"));
    EXPECT_FALSE(pfs::Exists(home + "/x.htm"));

    // A symbolic link in Tmp is never followed.
    const std::string victim = dataDir + "/keep.dat";
    kel::WriteBytes(victim, "keep");
    ASSERT_EQ(symlink(victim.c_str(), (root + "/Tmp/evil.htm").c_str()), 0);
    std::vector<std::string> a = Args();
    a[4] = "Tmp/evil.htm";
    Run(a);
    EXPECT_EQ(kel::ReadBytes(victim), "keep");
    // Here the link is a folder in the middle of the path rather than the file itself.
    ASSERT_EQ(symlink(dataDir.c_str(), (root + "/Tmp/dir").c_str()), 0);
    a[4] = "Tmp/dir/x.htm";
    Run(a);
    EXPECT_FALSE(pfs::Exists(dataDir + "/x.htm"));
}

TEST_F(QuilletTest, NoSettingsNoFiles) {
    struct Case {
        std::string setup;  // empty: no "Setup.dat"
    } cases[] = {{""}, {"USERDIR\t" + root + "/User\r\n"}, {"ROOT\t" + root + "\r\n"},
                 {"ROOT\troot\r\nUSERDIR\t" + root + "/User\r\n"},   // relative paths
                 {"ROOT\t" + root + "\r\nUSERDIR\tUser\r\n"}};
    for (const auto& c : cases) {
        // The fixture has already written a valid file, and the previous case may have left its
        // own; without the removal the first case would run with valid settings.
        pfs::RemoveFile(home + "/Setup.dat");
        if (!c.setup.empty()) kel::WriteBytes(home + "/Setup.dat", c.setup);
        faults.clear();
        Run(Args());
        // With no usable settings there is no place for a page or a log, so the fault report is
        // the one trace of the run.
        EXPECT_EQ(faults.size(), 1u);
        EXPECT_FALSE(pfs::Exists(Out()));
        EXPECT_FALSE(pfs::Exists(home + "/Tmp/Log/Quillet.log"));
    }
}

// The built program, started as the front CGI program starts it: in the
// folder of the settings file, with 17 arguments.
TEST_F(QuilletTest, ProgramWritesTheMissingEntryLine) {
    // The fixture's clock, environment and fault hooks do not reach a child process, so the exit
    // code and the output file are what can be checked. The working folder leads the program to
    // Setup.dat.
    pproc::SpawnOptions opt;
    opt.workDir = home;
    std::vector<std::string> argv = Args();
    // The program's own path goes in front, leaving the 17 arguments after it.
    argv.insert(argv.begin(), std::string(KEL_BINDIR) + "/Quillet");
    pproc::Process p;
    std::string err;
    ASSERT_TRUE(pproc::Spawn(argv, opt, &p, &err)) << err;
    // Starts at a value other than 0, so a code that was not filled in cannot pass as success.
    int code = -1;
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(kel::ReadBytes(Out()),
              "<br><font color=red><b>エントリが指定されていません</b></font> :shop.ext\r\n");
}

}  // namespace
}  // namespace quillet
