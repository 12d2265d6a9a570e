// A change or delete acts only on the record as its page showed it (the
// built Mordaunt in CGI mode).
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/Fs.h"
#include "server/front/FrontFixture.h"
#include "shared/testing/TempDir.h"

namespace front {
namespace {

// A change or delete acts only on the record as its page showed it: one
// from a page made before another writer's change (even one made while the
// post waits for the lock), or whose key now names a new record, writes
// nothing and gets 409 with the page of the record as it is now; the page's
// own fingerprint then lets the change through.
TEST_F(FrontCgi, ChangeOrDeleteFromAnOlderPageIsRefused) {
    const std::string edited = "0001\t山田太郎\tりんご\t3\t120\t\r\n0002\t佐藤花子\tぶどう\t9\t80\tnew\r\n";
    pfs::File lock;
    const std::string body = Tokened("REC%3A4-0002=Hana&Submit%3A11-0002=x");
    const pid_t pid = PostAgainstHeldLock(lock, root + "/User/Guest/Data/Order.lck", "Parm=Guest!Order", body);
    ASSERT_GT(pid, 0);
    kel::WriteBytes(dataFile, edited);
    lock.ReleaseLockFile();
    const std::string page = FinishCgi(pid);
    EXPECT_EQ(page.compare(0, 21, "Status: 409 Conflict\r"), 0) << page.substr(0, 300);
    EXPECT_NE(page.find("このページを開いた後に変更されたか"), std::string::npos);
    EXPECT_NE(Fragment(page).find("Name=\"REC:6-0002\" Value=\"9\""), std::string::npos) << "the row as stored now";
    EXPECT_EQ(Data(), edited);
    // The 409 page's own fields carry the change now.
    const std::string again = Cgi("POST", "Parm=Guest!Order", "REC%3A4-0002=Hana&Submit%3A11-0002=x" +
                                                                 HiddenFields());
    EXPECT_EQ(Location(again), "/bn/Mordaunt.exe?Parm=Guest!Order&Done=18-0002") << again.substr(0, 300);
    EXPECT_EQ(Data(), "0001\t山田太郎\tりんご\t3\t120\t\r\n0002\tHana\tぶどう\t9\t80\tnew\r\n");

    // The newest record deleted and its key given to the next register: a
    // delete or change from a page that showed the old record leaves the new one.
    const std::string older = HiddenFields(), olderToo = HiddenFields();
    Post("Submit%3A12-0002=x");
    Post("Text%3A4=Next&Submit%3A10=x");
    const std::string reused = Data();
    ASSERT_NE(reused.find("0002\tNext\t"), std::string::npos) << reused;
    for (const std::string& post : {"Submit%3A12-0002=x" + older, "REC%3A4-0002=Old&Submit%3A11-0002=x" + olderToo}) {
        const std::string refused = Cgi("POST", "Parm=Guest!Order", post);
        EXPECT_EQ(refused.compare(0, 12, "Status: 409 "), 0) << post << "\n" << refused.substr(0, 300);
        EXPECT_EQ(Data(), reused) << post;
    }
    // Without a fingerprint a change or delete is refused alike.
    const std::string bare = Cgi("POST", "Parm=Guest!Order", "Submit%3A12-0002=x&Token=" + Token());
    EXPECT_EQ(bare.compare(0, 12, "Status: 409 "), 0) << bare.substr(0, 300);
    EXPECT_EQ(Data(), reused);
}

}  // namespace
}  // namespace front
