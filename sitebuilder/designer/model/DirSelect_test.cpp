// The file and image chooser's folders, file list and thumbnail grid.
#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/DirSelect.h"

namespace {

// Each row is as high as a cell and its caption, 100 + 18 = 118. Index 4 in two columns is row 4 /
// 2 = 2, column 4 % 2 = 0, hence left 0 and top 236.
TEST(DirSelect, GridPlaces) {
    // Two columns of 100-pixel cells with 18-pixel captions.
    const struct {
        int index, left, top;
    } cases[] = {{0, 0, 0}, {1, 100, 0}, {2, 0, 118}, {3, 100, 118}, {4, 0, 236}};
    for (const auto& c : cases) {
        const TThumbPlace p = ThumbPlace(c.index, 2, 100, 18);
        EXPECT_EQ(c.left, p.left) << c.index;
        EXPECT_EQ(c.top, p.top) << c.index;
    }
    TDirSelectModel m;
    m.columns = 3;
    // 300 / 3 columns gives 100, less the default margin of 2.
    EXPECT_EQ(98, m.CellSize(300));
}

TEST(DirSelect, ListAndThumbnails) {
    kel::TempDir tmp;
    const std::string dir = tmp / "Images";
    // A folder whose name fits the mask: it must not turn up in the file list. The call also makes
    // the parent folder the files below are written to.
    pfs::MakeDirs(dir + "/sub.jpg");
    for (const char* f : {"b.JPG", "a.jpeg", "c.gif", "d.png", "e.bmp", "a.b.jpg", "f.htm"})
        ASSERT_TRUE(pfs::WriteFileAtomic(dir + "/" + f, "x"));
    TDirSelectModel m;
    m.folder = dir;
    // "b.JPG" shows that the mask ignores case. "a.b.jpg" sorts before "a.jpeg" because 'b' comes
    // before 'j'.
    EXPECT_EQ((std::vector<std::string>{"a.b.jpg", "a.jpeg", "b.JPG", "c.gif"}), m.FileList());
    m.mask = "*.*";
    const std::vector<std::string> all = m.FileList();
    // The seven files written above, without the folder "sub.jpg".
    EXPECT_EQ(7u, all.size());
    // Starts as true so that the call has to reset it itself.
    bool full = true;
    // The picture kinds for thumbnails are wider than the image mode's mask: "d.png" is taken,
    // while "e.bmp" and "f.htm" drop out.
    EXPECT_EQ((std::vector<std::string>{"a.b.jpg", "a.jpeg", "b.JPG", "c.gif", "d.png"}),
              TDirSelectModel::Thumbnails(all, full));
    EXPECT_FALSE(full);

    std::vector<std::string> many;
    for (int i = 0; i < 400; ++i) many.push_back("p" + std::to_string(i) + ".jpg");
    EXPECT_EQ(static_cast<std::size_t>(kMaxThumbs), TDirSelectModel::Thumbnails(many, full).size());
    EXPECT_TRUE(full);
    // Exactly kMaxThumbs pictures still fit, so `full` tells that pictures were left out, not that
    // the limit was reached.
    many.resize(kMaxThumbs);
    TDirSelectModel::Thumbnails(many, full);
    EXPECT_FALSE(full);
}

TEST(DirSelect, StandardFolderRuleAndRegistry) {
    kel::TempDir tmp;
    TDirSelectModel m;
    m.stdHTML = "/r/User/Guest/HTML";
    m.stdImage = "/r/User/Guest/Images";
    m.dirHTML = "/h";
    m.dirImage = "/i";
    EXPECT_EQ("/i", m.SetMode(true));
    EXPECT_EQ("*.jpg;*.jpeg;*.gif", m.mask);
    EXPECT_EQ("/h", m.SetMode(false));
    EXPECT_EQ("*.htm;*.html", m.mask);
    m.standard = true;
    // The rule is read at the call: switching `standard` on takes effect without another SetMode.
    EXPECT_EQ("/r/User/Guest/HTML", m.RuleFolder());
    EXPECT_EQ("/r/User/Guest/Images", m.SetMode(true));
    // Folder changes are remembered only while the rule is off.
    EXPECT_TRUE(m.FolderChanged("/x"));
    EXPECT_EQ("/i", m.dirImage);
    m.standard = false;
    m.FolderChanged("/y");
    EXPECT_EQ("/y", m.dirImage);
    m.SetMode(false);
    // HTML mode has no grid to build, so the result is false, but the folder is remembered all the
    // same.
    EXPECT_FALSE(m.FolderChanged("/z"));
    EXPECT_EQ("/z", m.dirHTML);

    m.columns = 4;
    m.stretch = false;
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        m.Save(r);
    }
    TDirSelectModel back;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    back.Load(r);
    EXPECT_EQ(4, back.columns);
    EXPECT_FALSE(back.stretch);
    EXPECT_FALSE(back.imageMode);
    // The loaded mode is HTML, so its remembered folder "/z" wins over the current one.
    EXPECT_EQ("/z", back.StartFolder("/cwd"));
    // Nothing remembered: the standard folder even with the rule off.
    TDirSelectModel first;
    first.stdImage = "/std";
    EXPECT_EQ("/std", first.SetMode(true));
    // The other mode's folder is stored too, although the model was saved in HTML mode.
    EXPECT_EQ("/y", back.dirImage);
    TDirSelectModel fresh;
    EXPECT_EQ("/cwd", fresh.StartFolder("/cwd"));
}

}  // namespace

namespace {

// The cases cover no item, an item with empty columns in its middle, and an item of nothing but
// two empty columns, which must come back as two columns and not as none.
TEST(DirSelect, DragDescriptorRoundTrip) {
    const TDesignerDrag cases[] = {
        {"Image", "/r/User/Guest/Images/a b.jpg", {}},
        {"Label", "", {"001", "Label", "", "見出し", "", "", "", "1", "1"}},
        {"Image", "/x.png", {"", ""}},
    };
    for (const TDesignerDrag& c : cases) {
        std::string data;
        ASSERT_TRUE(EncodeDesignerDrag(c, data)) << c.path;
        TDesignerDrag back;
        ASSERT_TRUE(DecodeDesignerDrag(data, back)) << data;
        EXPECT_EQ(c.kind, back.kind);
        EXPECT_EQ(c.path, back.path);
        EXPECT_EQ(c.item, back.item);
    }
    std::string data;
    // A line end in the path would add a fourth line, and a TAB inside a column would split it in
    // two, so both are refused when encoding.
    EXPECT_FALSE(EncodeDesignerDrag({"Image", "/a\nb.jpg", {}}, data));
    EXPECT_FALSE(EncodeDesignerDrag({"Label", "", {"a\tb"}}, data));
    TDesignerDrag d;
    // One line is too few and four are too many: the decoder wants exactly three.
    EXPECT_FALSE(DecodeDesignerDrag("Image only", d));
    EXPECT_FALSE(DecodeDesignerDrag("a\nb\nc\nd", d));
}

}  // namespace
