// Display-free logic of the shared windows.
#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/gui/FocusSearch.h"
#include "shared/gui/ImageView.h"
#include "shared/gui/LogModel.h"
#include "shared/testing/TempDir.h"

namespace {

// Must match the model's marker byte for byte, including the two leading spaces, because the tests
// compare whole strings.
const char kCont[] = "  ●.....(Continue).....●";

// Drops the time stamp so the collapsing tests do not depend on the clock. The stamp is 15 bytes:
// 5 for the date, a space, 8 for the time and a space. A shorter line would make substr throw.
std::vector<std::string> Texts(const TLogModel& m) {
    std::vector<std::string> out;
    for (const std::string& l : m.Lines()) out.push_back(l.substr(15));  // after "mm/dd hh:nn:ss "
    return out;
}

TEST(LogModel, RunsOfIdenticalLinesCollapse) {
    struct Case { std::vector<std::string> in; std::vector<std::string> out; };
    // In the first row the first "x" is written as it is, repeats two and three become the marker,
    // and four and five add nothing. The second row shows that a new text is written in full even
    // after that silent part, the last that the count starts again with "y".
    const Case cases[] = {
        {{"x", "x", "x", "x", "x"}, {"x", kCont, kCont}},
        {{"x", "x", "x", "x", "x", "y"}, {"x", kCont, kCont, "y"}},
        {{"A", "B", "A"}, {"A", "B", "A"}},
        {{"a", "A"}, {"a", "A"}},  // case matters
        {{"x", "x", "y", "y"}, {"x", kCont, "y", kCont}},
    };
    for (const Case& c : cases) {
        // A fresh model for each row, as the last text and its repeat count would otherwise carry
        // over; `false` because a suppressed model would record nothing.
        TLogModel m(false);
        for (const std::string& t : c.in) m.SetupLog(t);
        EXPECT_EQ(c.out, Texts(m));
    }
    // The plain write does not take part in collapsing: two equal texts give two full lines.
    TLogModel plain(false);
    plain.WriteLog("same");
    plain.WriteLog("same");
    EXPECT_EQ(std::vector<std::string>({"same", "same"}), Texts(plain));
}

TEST(LogModel, SuppressionStartsOnAndTheRunAdvancesMeanwhile) {
    // Fixes the time so that whole lines, stamp included, can be compared below.
    SetClock([] { return EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9); });
    TLogModel m(true);
    EXPECT_TRUE(m.Stopped());
    m.WriteLog("lost");
    // Both writes are lost but still counted as the text and its first repeat, which leaves room
    // for just one more marker once suppression ends.
    m.SetupLog("r");
    m.SetupLog("r");
    EXPECT_TRUE(m.Lines().empty());
    m.SetStopped(false);
    m.SetupLog("r");  // the third of the run: a second "(Continue)"
    m.SetupLog("r");  // the fourth: nothing
    m.WriteLog("完了");
    EXPECT_EQ(std::vector<std::string>({std::string("03/05 07:08:09 ") + kCont, "03/05 07:08:09 完了"}),
              m.Lines());
    // The clock was set for the whole program, not for this model, so it is given back before
    // other tests run.
    SetClock(nullptr);
    TLogModel always(false);
    EXPECT_FALSE(always.Stopped());
}

TEST(LogModel, SaveCreatesTheLogFolderBelowTheRoot) {
    kel::TempDir dir;
    TLogModel m(false);
    m.WriteLog("一行目");
    m.WriteLog("two");
    std::string status;
    // ASSERT rather than EXPECT, since the checks of the file's content make no sense without the
    // file.
    ASSERT_TRUE(m.Save(dir.path(), status));
    EXPECT_EQ("OK " + dir / "Log/Logfile.log", status);
    std::string data;
    ASSERT_TRUE(pfs::ReadFile(dir / "Log/Logfile.log", data));
    // The saved lines keep their stamps, and the last line ends in CR LF too.
    EXPECT_EQ(m.Lines()[0] + "\r\n" + m.Lines()[1] + "\r\n", data);

    // A plain file stands where the root should be, so no folder can be made below it. The status
    // must still name the full path that was tried.
    kel::WriteBytes(dir / "file", "x");
    EXPECT_FALSE(m.Save(dir / "file", status));
    EXPECT_EQ("ERR " + dir / "file/Log/Logfile.log", status);
    EXPECT_FALSE(m.Save("", status));
    EXPECT_EQ(0u, status.find("ERR "));
}

TEST(FocusSearch, NearestControlInTheArrowsDirection) {
    // A grid of 100 x 20 controls: row 0 at y 10, row 1 at y 50.
    const std::vector<TCtlRect> c = {
        {10, 10, 100, 20},   // 0
        {150, 10, 100, 20},  // 1
        {300, 12, 100, 20},  // 2
        {150, 50, 100, 20},  // 3
        {10, 50, 100, 20},   // 4
        {150, 90, 100, 20},  // 5
    };
    struct Case { TMoveDir dir; TCtlRect from; int want; };
    // The last two rows differ by two pixels. From y 29 the control spans 29 to 49 and shares one
    // pixel with row 0 (10 to 30); from y 31 it spans 31 to 51 and shares one with row 1 (50 to
    // 70).
    const Case cases[] = {
        {TMoveDir::Right, {10, 10, 100, 20}, 1},
        {TMoveDir::Left, {300, 12, 100, 20}, 1},
        {TMoveDir::Left, {10, 10, 100, 20}, -1},
        {TMoveDir::Down, {150, 10, 100, 20}, 3},
        {TMoveDir::Up, {150, 90, 100, 20}, 3},
        {TMoveDir::Up, {10, 10, 100, 20}, -1},
        {TMoveDir::Down, {300, 12, 100, 20}, -1},   // nothing below that column
        {TMoveDir::Right, {10, 90, 100, 20}, 5},
        {TMoveDir::Right, {10, 29, 100, 20}, 1},    // row 0 just overlaps, row 1 not
        {TMoveDir::Right, {10, 31, 100, 20}, 3},    // row 1 just overlaps, row 0 not
    };
    // The starting control is left out of the candidates by its position, so `index` maps a result
    // back to its number in the grid. Starting points that are not in the grid leave all six in.
    for (const Case& k : cases) {
        std::vector<TCtlRect> others;
        std::vector<int> index;
        for (std::size_t i = 0; i < c.size(); ++i)
            if (c[i].x != k.from.x || c[i].y != k.from.y) others.push_back(c[i]), index.push_back(static_cast<int>(i));
        // A negative result must be caught before it is used as an index.
        const int got = FindNearestControl(k.dir, k.from, others);
        EXPECT_EQ(k.want, got < 0 ? -1 : index[got]) << static_cast<int>(k.dir) << " from " << k.from.x << "," << k.from.y;
    }
    // Ties: left and right keep the first found, up and down take the later one.
    const std::vector<TCtlRect> twins = {{200, 0, 50, 20}, {200, 5, 50, 20}};
    EXPECT_EQ(0, FindNearestControl(TMoveDir::Right, {0, 0, 50, 20}, twins));
    const std::vector<TCtlRect> stacked = {{0, 100, 50, 20}, {5, 100, 50, 20}};
    EXPECT_EQ(1, FindNearestControl(TMoveDir::Down, {0, 0, 50, 20}, stacked));
    // A distance of 99999 or more is never taken.
    EXPECT_EQ(-1, FindNearestControl(TMoveDir::Right, {0, 0, 50, 20}, {{100000, 0, 50, 20}}));
}

TEST(FocusSearch, ReturnOrderWrapsAndArrowsStayWithTheCaret) {
    // With three controls, going on from the last gives 0 and going back from the first gives 2;
    // with no controls there is nothing to go to.
    EXPECT_EQ(0, NextInReturnOrder(3, 2, false));
    EXPECT_EQ(2, NextInReturnOrder(3, 0, true));
    EXPECT_EQ(1, NextInReturnOrder(3, 0, false));
    EXPECT_EQ(-1, NextInReturnOrder(0, 0, false));

    struct Case { TMoveDir dir; bool emptyMode; TArrowContext ctx; bool stays; };
    // The text rows hold five characters. Left stays with the caret at 1 and leaves at 0; Right
    // stays at 2 and leaves at 5. The selected row leaves as well, since its five characters reach
    // the end from caret 0.
    const Case cases[] = {
        {TMoveDir::Left, true, {true, 1, 0, 5, false}, true},    // caret after the first character
        {TMoveDir::Left, true, {true, 0, 0, 5, false}, false},
        {TMoveDir::Left, false, {true, 1, 0, 5, false}, false},  // with a key mode the focus moves
        {TMoveDir::Right, true, {true, 2, 0, 5, false}, true},
        {TMoveDir::Right, true, {true, 5, 0, 5, false}, false},  // at the end
        {TMoveDir::Right, true, {true, 0, 5, 5, false}, false},  // all selected
        {TMoveDir::Up, true, {false, 0, 0, 0, true}, true},      // a dropped-down list
        {TMoveDir::Down, true, {false, 0, 0, 0, false}, false},
        {TMoveDir::Up, true, {true, 3, 0, 5, false}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.stays, ArrowStaysInControl(c.dir, c.emptyMode, c.ctx));
}

TEST(ImageView, FitPanelSizeKeepsThePicturesAspect) {
    struct Case { bool stretch, fit; int w, h; TSize2 pic; int wantW, wantH; };
    // The larger of the two scales wins. For 400 x 200 in 300 x 500 they are 0.75 and 2.5, giving
    // 1000 x 500; for 400 x 300 in 300 x 100 they are 0.75 and 0.33, giving 300 x 225.
    const Case cases[] = {
        {true, true, 300, 150, {400, 200}, 300, 150},
        {true, true, 300, 500, {400, 200}, 1000, 500},
        {false, true, 300, 500, {400, 200}, 300, 500},
        {true, false, 300, 500, {400, 200}, 300, 500},
        {true, true, 300, 500, {0, 0}, 300, 500},
        {true, true, 300, 100, {400, 300}, 300, 225},
    };
    for (const Case& c : cases) {
        const TSize2 s = FitPanelSize(c.stretch, c.fit, c.w, c.h, c.pic);
        EXPECT_EQ(c.wantW, s.width) << c.w << "x" << c.h;
        EXPECT_EQ(c.wantH, s.height) << c.w << "x" << c.h;
    }
}

TEST(ImageView, RenameAndDeleteActOnThePictureShown) {
    kel::TempDir dir;
    kel::WriteBytes(dir / "a.jpg", "A");
    kel::WriteBytes(dir / "other.jpg", "O");
    TImageFile f;
    f.SetShown(dir / "a.jpg");
    std::string status;
    // In turn: a path out of the folder, a path into a subfolder, an empty name and a name already
    // taken.
    for (const char* bad : {"../x.jpg", "sub/x.jpg", "", "other.jpg"}) {
        EXPECT_FALSE(f.Rename(bad, status)) << bad;
        EXPECT_EQ(0u, status.find("名称変更失敗 ")) << status;
    }
    EXPECT_FALSE(f.Changed());
    ASSERT_TRUE(f.Rename("写真.jpg", status));
    EXPECT_EQ("名称変更完了 写真.jpg", status);
    EXPECT_TRUE(pfs::IsFile(dir / "写真.jpg"));
    EXPECT_FALSE(pfs::Exists(dir / "a.jpg"));
    EXPECT_TRUE(f.Changed());
    // Deletes under the new name, which shows that the object followed its own rename.
    ASSERT_TRUE(f.Delete(status));
    EXPECT_EQ("削除完了写真.jpg", status);
    EXPECT_EQ("O", kel::ReadBytes(dir / "other.jpg"));
    EXPECT_FALSE(f.Delete(status));
    EXPECT_EQ("削除失敗写真.jpg", status);
}

}  // namespace
