// The archiver layer against the real `lha` program (each start runs Java,
// so the tests make few calls).
#include "platform/lha/Lha.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"

namespace {

// The folder is made first, so a nested path such as src/Man/guide.pdf needs no preparation. A
// failed ASSERT here records the failure but leaves only this helper; the calling test goes on.
void Put(const std::string& path, const std::string& data) {
    ASSERT_TRUE(pfs::MakeDirs(pfs::DirName(path)));
    ASSERT_TRUE(pfs::WriteFileAtomic(path, data));
}

TEST(Lha, CanRunFindsTheProgramOrSaysWhy) {
    std::string err;
    EXPECT_TRUE(plha::CanRun({}, err)) << err;
    plha::RunOptions missing;
    // The default options above start the installed program, and this name makes the start fail.
    // The message has to name the program that was asked for.
    missing.program = "kel-no-such-lha";
    EXPECT_FALSE(plha::CanRun(missing, err));
    EXPECT_NE(std::string::npos, err.find("kel-no-such-lha"));
}

TEST(Lha, UpdateListExtractRoundTrip) {
    kel::TempDir tmp;
    const std::string src = tmp / "src", arc = tmp / "pack.lzh";
    Put(src + "/index.htm", "<p>top</p>");
    Put(src + "/Man/ReadMe.HTM", "mixed case");
    Put(src + "/Man/guide.pdf", std::string(5000, 'x'));
    Put(src + "/Man/日本語の説明.htm", "名前は Shift_JIS で保存");
    const std::vector<std::string> files = {"index.htm", "Man/ReadMe.HTM", "Man/guide.pdf",
                                            "Man/日本語の説明.htm"};
    std::string report;
    ASSERT_EQ(plha::Result::Ok, plha::Update(arc, src, files, report, {})) << report;

    // Names inside the archive are Shift_JIS, as the original tools write them.
    std::string bytes;
    pfs::ReadFile(arc, bytes);
    // This compares raw bytes, so it holds only when the archive stores the name in the same bytes
    // as the literal; a name stored as UTF-8 would not match.
    EXPECT_NE(std::string::npos, bytes.find("日本語の説明.htm"));

    std::vector<std::string> members;
    ASSERT_EQ(plha::Result::Ok, plha::List(arc, members, report, {})) << report;
    // Comparing the vectors checks order and letter case as well as content: members come back in
    // the order they were handed over, and ReadMe.HTM keeps its capitals.
    EXPECT_EQ(files, members);

    // Neither out nor out/fresh exists yet, so the extract has to make both levels.
    ASSERT_EQ(plha::Result::Ok, plha::Extract(arc, tmp / "out/fresh", report, {})) << report;
    EXPECT_EQ(kel::ReadTree(src), kel::ReadTree(tmp / "out/fresh"));

    // An update adds a new file and keeps the others.
    Put(src + "/Man/added.htm", "new");
    ASSERT_EQ(plha::Result::Ok, plha::Update(arc, src, {"Man/added.htm"}, report, {})) << report;
    ASSERT_EQ(plha::Result::Ok, plha::List(arc, members, report, {}));
    // Four members plus the added one. The vector still holds the four names of the first listing,
    // so 5 also shows that List replaces its content; appending would give 9.
    EXPECT_EQ(5u, members.size());

    // An extract replaces a file changed since.
    Put(tmp / "out/fresh/index.htm", "changed by hand");
    // The copy on disk is now newer than the archived one and still has to be overwritten. The
    // same extract brings in Man/added.htm, without which the trees would differ.
    ASSERT_EQ(plha::Result::Ok, plha::Extract(arc, tmp / "out/fresh", report, {})) << report;
    EXPECT_EQ(kel::ReadTree(src), kel::ReadTree(tmp / "out/fresh"));
}

TEST(Lha, FailuresAreSeenAlthoughTheProgramEndsWithZero) {
    kel::TempDir tmp;
    std::string report;
    std::vector<std::string> members;
    EXPECT_EQ(plha::Result::Failed, plha::List(tmp / "missing.lzh", members, report, {}));
    EXPECT_NE(std::string::npos, report.find("Fatal error")) << report;
    report.clear();
    EXPECT_EQ(plha::Result::Failed, plha::Extract(tmp / "missing.lzh", tmp / "out", report, {}));
    // A file that cannot be had is not in the archive at the end.
    Put(tmp / "src/a.htm", "a");
    // One good file does not make the update a success: a.htm exists, but gone.htm fails the whole
    // call, and the report has to name it.
    EXPECT_EQ(plha::Result::Failed,
              plha::Update(tmp / "x.lzh", tmp / "src", {"a.htm", "gone.htm"}, report, {}));
    EXPECT_NE(std::string::npos, report.find("gone.htm"));
    EXPECT_EQ(plha::Result::NoFiles, plha::Update(tmp / "x.lzh", tmp / "src", {}, report, {}));
}

TEST(Lha, MembersLeadingOutsideAreRefusedAndNothingIsWritten) {
    kel::TempDir tmp;
    // An archive holding "../x.htm" and an absolute path, made from a sub-folder.
    Put(tmp / "made/x.htm", "outside");
    Put(tmp / "made/sub/in.htm", "inside");
    const std::string arc = tmp / "evil.lzh";
    std::string report;
    // Seen from made/sub, "../x.htm" is the existing file made/x.htm, so all three files can be
    // packed. Update takes such names as they are; the refusal belongs to Extract.
    ASSERT_EQ(plha::Result::Ok,
              plha::Update(arc, tmp / "made/sub", {"in.htm", "../x.htm", tmp / "made/x.htm"}, report, {}))
        << report;
    report.clear();
    EXPECT_EQ(plha::Result::Refused, plha::Extract(arc, tmp / "land/here", report, {}));
    EXPECT_NE(std::string::npos, report.find("../x.htm")) << report;
    // Checking land rather than land/here shows that the refusal comes before the target folder is
    // made, and that the harmless in.htm was not written either.
    EXPECT_FALSE(pfs::Exists(tmp / "land"));

    // A symbolic link inside the target folder does not lead out either.
    ASSERT_TRUE(pfs::MakeDirs(tmp / "link/target"));
    // A link may be made before its destination exists. The destination is added next, so that a
    // write through the link could succeed and be noticed below.
    ASSERT_EQ(0, symlink((tmp / "elsewhere").c_str(), (tmp / "link/target/sub").c_str()));
    ASSERT_TRUE(pfs::MakeDirs(tmp / "elsewhere"));
    std::string plain = tmp / "plain.lzh";
    ASSERT_EQ(plha::Result::Ok, plha::Update(plain, tmp / "made", {"sub/in.htm"}, report, {}));
    // The name sub/in.htm passes SafeMemberPath; only a look at the disk shows that
    // link/target/sub leads to elsewhere.
    EXPECT_EQ(plha::Result::Refused, plha::Extract(plain, tmp / "link/target", report, {}));
    EXPECT_FALSE(pfs::Exists(tmp / "elsewhere/in.htm"));
}

TEST(Lha, SafeMemberPaths) {
    // Dots count only when they fill a whole component, so "..a/b.." passes, while "a/.." fails
    // although it would stay inside the folder. In CP932 "ソ" is 83 5C, and 5C alone is the
    // backslash: a scan by single bytes would find a component ".." in "ソ.." and refuse it.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"a.htm", true},         {"Man/sub/a.htm", true}, {"..a/b..", true},
        {"ソ..", true},          // the trail byte of "ソ" is no separator
        {"", false},             {"/etc/passwd", false},  {"\\x.htm", false},
        {"../x", false},         {"a/../../b", false},    {"a\\..\\b", false},
        {"a/..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.safe, plha::SafeMemberPath(c.name)) << c.name;
}

TEST(Lha, AProgramOutlivingTheBoundIsStopped) {
    kel::TempDir tmp;
    const std::string slow = tmp / "slow-lha";
    // With exec the shell becomes the sleep, so stopping the started process leaves no child
    // behind.
    Put(slow, "#!/bin/sh\nexec sleep 600\n");
    chmod(slow.c_str(), 0755);
    plha::RunOptions opt;
    opt.program = slow;
    opt.timeoutMs = 300;
    opt.pollMs = 10;
    int idles = 0;
    bool runningSeen = false;
    opt.idle = [&] {
        ++idles;
        // One sighting is enough, so a true value is kept over later calls.
        runningSeen = runningSeen || plha::Running();
    };
    std::vector<std::string> members;
    std::string report;
    // The sleep lasts 600 s against a bound of 300 ms, so this returns soon only if the program is
    // stopped. The archive need not exist, as the script ignores its arguments.
    EXPECT_EQ(plha::Result::TimedOut, plha::List(tmp / "a.lzh", members, report, opt));
    EXPECT_GT(idles, 0);
    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(plha::Running());
}

}  // namespace
