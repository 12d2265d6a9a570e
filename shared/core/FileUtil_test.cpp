/*
 * Runs the file helpers against real folder trees in temporary folders, and the functions that
 * only judge names against tables of cases. MakeFile builds the trees and Find wraps FindFiles, so
 * that the listing tests can compare whole lists, order included. Each test that touches the disk
 * makes its own TempDir, so no test depends on what another left behind. The names 表 and ソ recur
 * because their second Shift_JIS byte is 0x5C, the backslash, which byte-wise code could take for
 * a separator.
 */
#include "shared/core/FileUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Creates the parent folders too, so a test can name a deep path at once. A failed ASSERT leaves
// only this helper, not the calling test, which then runs on.
void MakeFile(const std::string& path, const std::string& data = "x") {
    ASSERT_TRUE(pfs::MakeDirs(pfs::DirName(path)));
    ASSERT_TRUE(pfs::WriteFileAtomic(path, data)) << path;
}

Strings Find(bool recurse, bool fullPath, const std::string& mask, const std::string& prefix,
             const Strings& exts, int* countOut = nullptr) {
    Strings list;
    int count = 0;
    FindFiles(recurse, fullPath, mask, prefix, exts, count, list);
    // Holds because count and list both start empty here and FindFiles raises them together.
    EXPECT_EQ(count, static_cast<int>(list.size()));
    if (countOut) *countOut = count;
    return list;
}

TEST(FileUtil, FileDateAndSize) {
    kel::TempDir tmp;
    const std::string file = tmp / "表.dat";  // Shift_JIS name, UTF-8 on disk
    MakeFile(file, "12345");
    const std::time_t when = 1700000000;
    ASSERT_TRUE(pfs::SetMTime(file, when));

    TDateTime dt = 0;
    ASSERT_TRUE(GetFileDate(file, dt));
    // A date-time counts days, so 1e-9 allows a difference of about 0.09 milliseconds.
    EXPECT_NEAR(dt, UnixToDateTime(when), 1e-9);
    dt = 0;
    ASSERT_TRUE(GetFileTime(file, dt));
    EXPECT_NEAR(dt, UnixToDateTime(when), 1e-9);
    EXPECT_EQ(FileSizeOf(file), 5);

    // 42 is a marker: it must survive both failed calls, which shows that date is not written on
    // failure.
    dt = 42;
    EXPECT_FALSE(GetFileDate(tmp / "missing", dt));
    EXPECT_FALSE(GetFileTime(tmp.path(), dt));  // a folder is no file
    EXPECT_EQ(dt, 42);
    EXPECT_EQ(FileSizeOf(tmp / "missing"), 0);
    EXPECT_EQ(FileSizeOf(tmp.path()), 0);
}

TEST(FileUtil, MatchFileMask) {
    EXPECT_TRUE(MatchFileMask("noext", "*.*"));
    EXPECT_TRUE(MatchFileMask("a.htm", "*.htm"));
    EXPECT_FALSE(MatchFileMask("a.html", "*.htm"));
    EXPECT_TRUE(MatchFileMask("ab.txt", "a?.*"));
    // "?" has to take both bytes of 表; taking one would leave the pattern out of step with the
    // name.
    EXPECT_TRUE(MatchFileMask("表ソ.txt", "?ソ.txt"));
    EXPECT_FALSE(MatchFileMask("A.htm", "a*"));
}

TEST(FindFiles, ExtensionIsComparedExactly) {
    kel::TempDir tmp;
    MakeFile(tmp / "a.htm");
    MakeFile(tmp / "B.HTM");
    MakeFile(tmp / "index.html");
    MakeFile(tmp / "c.jpg");
    MakeFile(tmp / "noext");
    // Byte order puts "B" (0x42) before "a" (0x61). The extension must be equal, not just begin
    // alike, so "index.html" stays out.
    EXPECT_EQ(Find(false, false, tmp / "*.*", "", {".htm"}), (Strings{"B.HTM", "a.htm"}));
    EXPECT_EQ(Find(false, false, tmp / "*.*", "", {".htm", ".jpg"}),
              (Strings{"B.HTM", "a.htm", "c.jpg"}));
    EXPECT_EQ(Find(false, true, tmp / "*.*", "", {".jpg"}), (Strings{tmp / "c.jpg"}));
}

TEST(FindFiles, PrefixFullPathsAndRecursion) {
    kel::TempDir tmp;
    MakeFile(tmp / "Pre1.dat");
    MakeFile(tmp / "other.dat");
    MakeFile(tmp / "sub/pre2.dat");
    MakeFile(tmp / "sub/deep/PRE3.DAT");
    MakeFile(tmp / ".hidden/pre4.dat");
    MakeFile(tmp / "表/pre5.dat");

    EXPECT_EQ(Find(false, false, tmp / "*.*", "pre", {".dat"}), (Strings{"Pre1.dat"}));
    // A sub-folder's files come at the place of the folder: within "sub", "deep" sorts before
    // "pre2.dat", so PRE3.DAT precedes it. The file below ".hidden" is missing because dot folders
    // are not searched.
    EXPECT_EQ(Find(true, false, tmp / "*.*", "PRE", {".dat"}),
              (Strings{"Pre1.dat", "PRE3.DAT", "pre2.dat", "pre5.dat"}));
    int count = 0;
    const Strings full = Find(true, true, tmp / "*.*", "pre", {".dat"}, &count);
    EXPECT_EQ(full, (Strings{tmp / "Pre1.dat", tmp / "sub/", tmp / "sub/deep/",
                             tmp / "sub/deep/PRE3.DAT", tmp / "sub/pre2.dat", tmp / "表/",
                             tmp / "表/pre5.dat"}));
    // Four files and the three folder lines "sub/", "sub/deep/" and "表/"; the prefix filters files
    // only.
    EXPECT_EQ(count, 7);

    // Appends to what the list already holds.
    Strings list = {"keep"};
    // Starts at 1 for the entry already in the list; two matching files bring it to 3.
    int n = 1;
    FindFiles(false, false, tmp / "*.*", "", {".dat"}, n, list);
    EXPECT_EQ(list, (Strings{"keep", "Pre1.dat", "other.dat"}));
    EXPECT_EQ(n, 3);
}

TEST(FindFiles, WithoutExtensionsListsEveryEntry) {
    kel::TempDir tmp;
    MakeFile(tmp / "User/Entry/x.ent");
    MakeFile(tmp / "User/guest/x.ent");
    MakeFile(tmp / "User/readme.txt");
    EXPECT_EQ(Find(false, false, tmp / "User/*.*", "", {}),
              (Strings{".", "..", "Entry", "guest", "readme.txt"}));
    // Not even "." and ".." appear, since the listing fails before they are added.
    EXPECT_EQ(Find(false, false, tmp / "missing/*.*", "", {}), Strings{});
}

TEST(FindFiles, DoesNotFollowSymbolicLinks) {
    kel::TempDir tmp;
    MakeFile(tmp / "site/a.htm");
    MakeFile(tmp / "outside/secret.htm");
    // This link leads back to its own parent, so a search that followed it would find "a.htm"
    // again and again.
    fs::create_directory_symlink(tmp.path() + "/site", tmp.path() + "/site/loop");
    fs::create_directory_symlink(tmp.path() + "/outside", tmp.path() + "/site/out");
    fs::create_symlink(tmp.path() + "/outside/secret.htm", tmp.path() + "/site/link.htm");

    EXPECT_EQ(Find(true, false, tmp / "site/*.*", "", {".htm"}), (Strings{"a.htm"}));
    EXPECT_EQ(Find(true, true, tmp / "site/*.*", "", {".htm"}), (Strings{tmp / "site/a.htm"}));
    // Without extensions a link is listed by its name only.
    EXPECT_EQ(Find(true, false, tmp / "site/*.*", "", {}),
              (Strings{".", "..", "a.htm", "link.htm", "loop", "out"}));
}

TEST(RemoveEmptyDirs, RemovesNestedEmptyFoldersButNotTheFolderItself) {
    kel::TempDir tmp;
    const std::string root = tmp / "root";
    ASSERT_TRUE(pfs::MakeDirs(root + "/a/b/c"));
    // The folders go from the inside out, c, b and then a, each empty by the time it is tried.
    EXPECT_EQ(RemoveEmptyDirs(root + "/*.*"), 3);
    EXPECT_FALSE(pfs::Exists(root + "/a"));
    EXPECT_TRUE(pfs::IsDir(root));

    ASSERT_TRUE(pfs::MakeDirs(root + "/表/ソ"));
    EXPECT_EQ(RemoveEmptyDirs(root), 2);  // the folder form
    EXPECT_TRUE(pfs::IsDir(root));
}

TEST(RemoveEmptyDirs, KeepsFoldersWithFilesAndDotFolders) {
    kel::TempDir tmp;
    const std::string root = tmp / "root";
    MakeFile(root + "/full/f.txt");
    ASSERT_TRUE(pfs::MakeDirs(root + "/full/empty"));
    ASSERT_TRUE(pfs::MakeDirs(root + "/dotted/.git"));
    ASSERT_TRUE(pfs::MakeDirs(root + "/.cache/empty"));
    // Only "full/empty" goes. "full" keeps its file, "dotted" still holds ".git", and ".cache" is
    // passed over together with the empty folder inside it.
    EXPECT_EQ(RemoveEmptyDirs(root + "/*.*"), 1);
    EXPECT_TRUE(pfs::IsFile(root + "/full/f.txt"));
    EXPECT_FALSE(pfs::Exists(root + "/full/empty"));
    EXPECT_TRUE(pfs::IsDir(root + "/dotted/.git"));
    EXPECT_TRUE(pfs::IsDir(root + "/.cache/empty"));
    EXPECT_EQ(RemoveEmptyDirs(tmp / "missing"), 0);
}

TEST(RemoveEmptyDirs, DoesNotFollowSymbolicLinks) {
    kel::TempDir tmp;
    const std::string root = tmp / "root";
    ASSERT_TRUE(pfs::MakeDirs(root + "/keep"));
    MakeFile(root + "/keep/f");
    ASSERT_TRUE(pfs::MakeDirs(tmp / "outside/empty"));
    fs::create_directory_symlink(tmp.path() + "/outside", root + "/keep/out");
    fs::create_directory_symlink(root, root + "/keep/loop");
    fs::create_directory_symlink(tmp.path() + "/outside/empty", root + "/emptylink");

    // "keep" holds a file and the links are passed over, so nothing counts. Following "out" or
    // "emptylink" would have removed the empty folder outside root.
    EXPECT_EQ(RemoveEmptyDirs(root + "/*.*"), 0);
    EXPECT_TRUE(pfs::IsDir(tmp / "outside/empty"));
    EXPECT_TRUE(fs::is_symlink(root + "/keep/out"));
    EXPECT_TRUE(fs::is_symlink(root + "/emptylink"));
}

}  // namespace

TEST(PictureNames, TheLastExtensionDecides) {
    struct {
        const char* name;
        bool picture;
        const char* extent;
    } cases[] = {
        {"photo.JPG", true, ".jpg"},     {"a.b.jpg", true, ".jpg"},   {"x.jpeg", true, ".jpg"},
        {"notes.txt", false, ""},        {"a.jpg.txt", false, ""},    {"p.Png", true, ".png"},
        {"dir.jpg/noext", false, ""},    {"g.gif", true, ".gif"},     {"b.BMP", true, ".bmp"},
        {"only.kt", false, ""},          {"表.jpg", true, ".jpg"},
    };
    // The name is printed with a failure, since the loop shares one pair of checks among all rows.
    for (const auto& c : cases) {
        EXPECT_EQ(c.picture, IsPictureFileName(c.name)) << c.name;
        EXPECT_EQ(c.extent, GetExtent(c.name)) << c.name;
    }
}

TEST(PictureNames, WebPathsNameTheCurrentUsersImages) {
    struct {
        const char* path;
        bool ok;
        const char* file;
    } cases[] = {
        {"/Usr/Guest/Images/a.jpg", true, "/r/User/Demo/Images/a.jpg"},
        {"/Usr/x/../../b.png", true, "/r/User/Demo/Images/b.png"},
        {"/Usr/Guest/Images/..", false, ""},
        {"/Usr/Guest/Images/", false, ""},
        {"/home/me/pic.png", true, "/home/me/pic.png"},
    };
    // The rows show that only the last piece after "/Usr" matters: "../.." in the middle is
    // dropped with the folders, while a last piece that is ".." or empty is refused. A path with
    // another beginning comes back unchanged.
    for (const auto& c : cases) {
        std::string file;
        EXPECT_EQ(c.ok, ConvImagePath(c.path, "/r/User/Demo/Images", file)) << c.path;
        EXPECT_EQ(c.file, file) << c.path;
    }
}

TEST(FileUtil, FileKindByTheLastExtension) {
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"a.jpg", 1}, {"a.JPEG", 1}, {"a.b.jpg", 1}, {"x.Gif", 2}, {"x.bmp", 3}, {"p.htm", 4},
                 {"p.HTML", 4}, {"p.png", 5}, {"a.jpg.txt", 0}, {"jpg", 0}, {"dir.png/file", 0}, {"", 0}};
    // "jpg" gives 0 because a name without a dot has no extension, whatever it spells.
    for (const auto& c : cases) EXPECT_EQ(c.kind, GetFileKind(c.name)) << c.name;
    EXPECT_TRUE(IsThumbnailKind(GetFileKind("a.b.jpg")));
    // A bmp is a picture file by name, but its kind 3 is not among the thumbnail kinds.
    EXPECT_FALSE(IsThumbnailKind(GetFileKind("a.bmp")));
}
