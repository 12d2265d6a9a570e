// The archiver component and binding against the real `lha` program (each
// start runs Java, so the tests make few calls).
#include "packagetool/Unlha32H.h"

#include <gtest/gtest.h>


#include "packagetool/Lha32Ctl.h"
#include "platform/fs/Fs.h"
#include "platform/lha/Lha.h"
#include "shared/testing/TempDir.h"

namespace {

// An ASSERT in a helper leaves only the helper: after a failed write the test itself goes on and
// fails at a later check.
void Put(const std::string& path, const std::string& data) {
    ASSERT_TRUE(pfs::MakeDirs(pfs::DirName(path)));
    ASSERT_TRUE(pfs::WriteFileAtomic(path, data));
}

// A component set up as the package tool sets it for compress or extract.
int RunUnlha(TCommand command, const std::string& archive, const std::string& folder, const std::string& patterns,
        std::vector<std::string>* lines = nullptr) {
    // A new component for each call, so no option or pattern of one run carries over into the
    // next.
    TUnlha u;
    u.ARCFileName = archive;
    u.BaseDirName = folder;
    u.ARCPattern = patterns;
    u.Command = command;
    u.Options.OpDirEffect = true;
    // The pack test relies on this search: "*.htm" also has to find files inside Sub.
    if (command == cmdUpdate) u.Options.OpReSearch = rsFileSearch;
    // The tests unpack into a folder that does not exist yet and over a changed file, with nobody
    // there to answer a question.
    if (command == cmdExtract) u.Options.OpDlgYes = dyDirectory | dyReplaceFile;
    u.OutputLines = lines;
    return u.Execute();
}

TEST(Unlha32H, LoadingNeedsTheProgram) {
    std::string err, detail;
    // The failing load comes first, so that the loaded state can be seen as false and then true.
    // Tests that need the program call LoadUnlha32 themselves and do not depend on this one.
    EXPECT_FALSE(LoadUnlha32(err, detail, "kel-no-such-lha"));
    EXPECT_EQ("Unlha32 Module Not Loaded.(UNLHA32.DLL)", err);
    EXPECT_NE(std::string::npos, detail.find("kel-no-such-lha"));
    EXPECT_FALSE(Unlha32Loaded());
    ASSERT_TRUE(LoadUnlha32(err, detail)) << detail;
    EXPECT_TRUE(Unlha32Loaded());
}

TEST(Unlha32H, MatchingFilesWithoutRegardToCase) {
    kel::TempDir tmp;
    for (const char* f : {"a.htm", "B.HTM", "c.Pdf", "d.txt", "sub/e.html", "sub/深い/f.htm", "noext"})
        Put(tmp / f, "x");
    // The result is in byte order: 'B' (0x42) comes before 'a' (0x61). "sub/e.html" is left out
    // because a pattern has to match the whole name, and the empty pattern adds nothing.
    EXPECT_EQ((std::vector<std::string>{"B.HTM", "a.htm", "c.Pdf", "sub/深い/f.htm"}),
              UnlhaMatchingFiles(tmp.path() + "/", {"*.htm", "", "*.PDF"}));
    // "*.*" also takes "noext", which has no dot, so all seven files count.
    EXPECT_EQ(7u, UnlhaMatchingFiles(tmp.path(), {"*.*"}).size());
    EXPECT_TRUE(UnlhaMatchingFiles(tmp.path(), {""}).empty());
}

TEST(Unlha32H, PackListAndUnpackATree) {
    kel::TempDir tmp;
    std::string err, detail;
    ASSERT_TRUE(LoadUnlha32(err, detail)) << detail;
    const std::string src = tmp / "src", arc = tmp / "Download/MANUAL.lzh";
    Put(src + "/index.htm", "<p>top</p>");
    Put(src + "/Sub/ReadMe.HTM", "mixed case");
    Put(src + "/Sub/guide.PDF", std::string(3000, 'p'));
    Put(src + "/Sub/日本語の説明.htm", "日本語");
    Put(src + "/notes.txt", "not packed");
    ASSERT_TRUE(pfs::MakeDirs(tmp / "Download"));
    std::vector<std::string> lines;
    // The lower-case patterns have to pick up ReadMe.HTM and guide.PDF as well.
    ASSERT_EQ(0, RunUnlha(cmdUpdate, arc, src, "*.htm *.pdf", &lines)) << lines.size();

    lines.clear();
    // Command is left at its default, which lists the archive.
    TUnlha list;
    list.ARCFileName = arc;
    list.OutputLines = &lines;
    ASSERT_EQ(0, list.Execute());
    std::string listing;
    for (const std::string& l : lines) listing += l + "\n";
    for (const char* name : {"index.htm", "Sub/ReadMe.HTM", "Sub/guide.PDF", "Sub/日本語の説明.htm"})
        EXPECT_NE(std::string::npos, listing.find(name)) << listing;
    EXPECT_EQ(std::string::npos, listing.find("notes.txt"));

    auto expected = kel::ReadTree(src);
    // The trees are compared as paths with contents, so the one file that was not packed has to
    // go.
    expected.erase("notes.txt");
    ASSERT_EQ(0, RunUnlha(cmdExtract, arc, tmp / "fresh", "*.*"));
    EXPECT_EQ(expected, kel::ReadTree(tmp / "fresh"));

    // An update adds a file; an extract replaces a changed one.
    Put(src + "/Sub/added.pdf", "added");
    ASSERT_EQ(0, RunUnlha(cmdUpdate, arc, src, "*.htm *.pdf"));
    expected["Sub/added.pdf"] = "added";
    Put(tmp / "fresh/index.htm", "changed by hand");
    // `expected` still holds "<p>top</p>" for index.htm, so the comparison passes only if the
    // archive's text replaced the hand-made change.
    ASSERT_EQ(0, RunUnlha(cmdExtract, arc, tmp / "fresh", "*.*"));
    EXPECT_EQ(expected, kel::ReadTree(tmp / "fresh"));

    // No matching file, and a missing archive, are failures.
    EXPECT_EQ(kUnlhaErrNoFiles, RunUnlha(cmdUpdate, arc, src, "*.gif"));
    EXPECT_EQ(kUnlhaErrFailed, RunUnlha(cmdExtract, tmp / "Download/NONE.lzh", tmp / "fresh", "*.*"));
}

TEST(Unlha32H, AnArchiveLeadingOutsideIsRefused) {
    kel::TempDir tmp;
    std::string err, detail;
    ASSERT_TRUE(LoadUnlha32(err, detail)) << detail;
    Put(tmp / "made/x.htm", "outside");
    Put(tmp / "made/sub/in.htm", "inside");
    std::string report;
    // With made/sub as the base folder, the second member is stored under a path that climbs out
    // of it.
    ASSERT_EQ(plha::Result::Ok, plha::Update(tmp / "evil.lzh", tmp / "made/sub", {"in.htm", "../x.htm"}, report, {}))
        << report;
    // Unpacking one level down gives "../x.htm" a place inside the temporary folder, target/x.htm,
    // where the check below can look for it.
    ASSERT_TRUE(pfs::MakeDirs(tmp / "target/content"));
    std::vector<std::string> lines;
    EXPECT_EQ(kUnlhaErrRefused, RunUnlha(cmdExtract, tmp / "evil.lzh", tmp / "target/content", "*.*", &lines));
    EXPECT_FALSE(pfs::Exists(tmp / "target/x.htm"));
    // in.htm has a harmless path, yet it is not written either: the refusal covers the whole
    // archive.
    EXPECT_FALSE(pfs::Exists(tmp / "target/content/in.htm"));
    bool named = false;
    for (const std::string& l : lines) named = named || l.find("../x.htm") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
