// The buttons of an entry page, each pressed on a served page: the built
// Mordaunt in CGI mode (environment and standard input) starting the built
// Quillet, on an entry saved by the site builder's own save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "server/front/Auth.h"
#include "server/front/ButtonActions.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/FrontFixture.h"
#include "server/front/Upload.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntrySave.h"
#include "shared/core/HtmlTag.h"
#include "shared/testing/FrontCgi.h"
#include "shared/testing/SmtpTestPeer.h"
#include "shared/testing/TempDir.h"

extern char** environ;

namespace front {
namespace {

// The entry "Member": one row per member (the key, typed for a call-up; the
// name and city, compared by the match buttons; the score, summed in the
// list's footer), a search field, the AND/OR choice and the sort choice,
// and one button of each action under test.
TEntryModel MemberModel() {
    TEntryModel m;
    struct Item {
        const char* kind;
        std::vector<std::pair<int, const char*>> columns;
    };
    const std::vector<Item> items = {
        {"Text", {{FM_VALUE, "%key"}, {FM_OPTION, "#AUTO"}, {FM_INIT, "6"}, {FM_ZOKUSEI, "0"}, {FM_KANREN, "%key"}}},
        {"Text", {{FM_VALUE, "%name"}, {FM_OPTION, "#MATCH"}, {FM_INIT, "10"}, {FM_ZOKUSEI, "0"}, {FM_KANREN, "%name"}}},
        {"Text", {{FM_VALUE, "%city"}, {FM_OPTION, "#MATCH"}, {FM_INIT, "10"}, {FM_ZOKUSEI, "0"}, {FM_KANREN, "%city"}}},
        {"Text", {{FM_VALUE, "%score"}, {FM_INIT, "4"}, {FM_ZOKUSEI, "101"}, {FM_KANREN, "%score"}}},
        {"Text", {{FM_OPTION, "#KEYWORD"}, {FM_INIT, "10"}, {FM_ZOKUSEI, "0"}}},
        {"Select", {{FM_ZOKUSEI, "257"}}},
        {"Option", {{FM_VALUE, "AND"}}},
        {"Option", {{FM_VALUE, "OR"}}},
        {"RdGrp", {{FM_ZOKUSEI, "0"}}},
        {"Radio", {{FM_VALUE, "名前順"}, {FM_ZOKUSEI, "871"}, {FM_KANREN, "%name"}}},
        {"Radio", {{FM_VALUE, "点数順"}, {FM_ZOKUSEI, "871"}, {FM_KANREN, "%score"}}},
        {"Submit", {{FM_VALUE, "登録"}, {FM_ZOKUSEI, "1"}}},       // 12
        {"Submit", {{FM_VALUE, "変更"}, {FM_ZOKUSEI, "18"}}},      // 13
        {"Submit", {{FM_VALUE, "削除"}, {FM_ZOKUSEI, "8"}}},       // 14
        {"Submit", {{FM_VALUE, "検索"}, {FM_ZOKUSEI, "11"}}},      // 15
        {"Submit", {{FM_VALUE, "並べ替え"}, {FM_ZOKUSEI, "21"}}},  // 16
        {"Submit", {{FM_VALUE, "呼出"}, {FM_ZOKUSEI, "7"}}},       // 17
        {"Submit", {{FM_VALUE, "照合"}, {FM_ZOKUSEI, "17"}}},      // 18
        {"Submit", {{FM_VALUE, "次"}, {FM_ZOKUSEI, "27"}}},        // 19
        {"Submit", {{FM_VALUE, "照合変更"}, {FM_ZOKUSEI, "26"}}},  // 20
        {"Submit", {{FM_VALUE, "照合削除"}, {FM_ZOKUSEI, "20"}}},  // 21
        {"Submit", {{FM_VALUE, "登録変更"}, {FM_ZOKUSEI, "2"}}},   // 22
        {"Submit", {{FM_VALUE, "確認"}, {FM_ZOKUSEI, "3"}}},       // 23
        {"Submit", {{FM_VALUE, "内容表示"}, {FM_ZOKUSEI, "4"}}},   // 24
        {"Submit", {{FM_VALUE, "消去"}, {FM_ZOKUSEI, "5"}}},       // 25
        {"Submit", {{FM_VALUE, "注文へ"}, {FM_ZOKUSEI, "13"}, {FM_CONT, "Order"}}},                       // 26
        {"Submit", {{FM_VALUE, "外へ"}, {FM_ZOKUSEI, "9"}, {FM_CONT, "https://example.com/a?b=日本"}}},         // 27
        {"Submit", {{FM_VALUE, "危険"}, {FM_ZOKUSEI, "9"}, {FM_CONT, "javascript:alert(1)"}}},           // 28
        {"Submit", {{FM_VALUE, "転送"}, {FM_ZOKUSEI, "32"}, {FM_CONT, "owner@example.jp"}}},  // 29
        {"Output", {{FM_VALUE, "合計;;;計@SUM;"}, {FM_ZOKUSEI, "384"}, {FM_GYOU, "TOP"}}},
        {"Submit", {{FM_VALUE, "外部"}, {FM_ZOKUSEI, "38"}, {FM_CONT, "/tmp/kel-front-listed"}}},  // 31
        {"Submit", {{FM_VALUE, "セット"}, {FM_ZOKUSEI, "16"}}},    // 32
        {"Submit", {{FM_VALUE, "一覧"}, {FM_ZOKUSEI, "40"}, {FM_CONT, "Images"}}},  // 33
        {"Submit", {{FM_VALUE, "上へ"}, {FM_ZOKUSEI, "40"}, {FM_CONT, ".."}}},      // 34
        // Linked buttons: by item number and by relation.
        {"Submit", {{FM_VALUE, "登録転送移動"}, {FM_ZOKUSEI, "1"}, {FM_OPTION, "29;26"}}},  // 35
        {"Submit", {{FM_VALUE, "連動先なし"}, {FM_ZOKUSEI, "1"}, {FM_OPTION, "Nowhere"}}},  // 36
        {"Submit", {{FM_VALUE, "登録危険"}, {FM_ZOKUSEI, "1"}, {FM_OPTION, "28;29"}}},      // 37
        {"Submit", {{FM_VALUE, "確認移動"}, {FM_ZOKUSEI, "3"}, {FM_OPTION, "Go"}}},         // 38
        {"Submit", {{FM_VALUE, "移動"}, {FM_ZOKUSEI, "9"}, {FM_KANREN, "%Go"}, {FM_CONT, "/x/y"}}},  // 39
        {"Submit", {{FM_VALUE, "検索移動"}, {FM_ZOKUSEI, "11"}, {FM_OPTION, "25;39"}}},  // 40
    };
    for (std::size_t k = 0; k < items.size(); ++k) {
        TArFormData& row = m.arForm[k + 1];
        row[FM_TYPE] = items[k].kind;
        row[TBLNUM] = "1";
        row[FM_GYOU] = "1";
        row[FM_RETSU] = std::to_string(k < 4 ? k + 1 : 5);
        if (k + 1 == 30) row[FM_GYOU] = "TOP";
        for (const auto& c : items[k].columns) row[c.first] = c.second;
    }
    m.glCount = static_cast<int>(items.size());
    std::string last;
    for (std::size_t k = 5; k <= items.size(); ++k)
        if (k != 30) last += std::to_string(k) + ";";
    OneRowTable(m, {"1;", "2;", "3;", "4;", last});
    m.props.SetValue(1, "保存ファイル名１", "Member");
    m.props.SetValue(3, "Header", "No;名前;都市;点数;操作");
    m.props.SetValue(1, "PageBreak件数", "3");  // three records a page
    return m;
}

// The demo entry "OrderSearch": the sample "Order" as the site builder
// opens it, with a search field, the AND/OR choice, the sort choice and the
// search, sorted-list, call-up and confirm buttons in the row's last cell,
// and a footer that
// sums the quantities; the same records and the same login. Its files are
// what the site builder's save writes; KEL_UPDATE_GOLDEN=1 writes them into
// the demo fixtures.
TEST(FrontActionsDemo, OrderSearchEntryFilesAreTheSiteBuildersSave) {
    kel::TempDir t;
    const std::string fixtures = std::string(KEL_TESTDATA) + "/demo/User/Guest/Entry/";
    ASSERT_TRUE(pfs::MakeDirs(t.path() + "/User/Guest/Data"));
    for (const char* ext : {".ess", ".ent", ".ext"})
        kel::WriteBytes(t.path() + "/User/Guest/Entry/Order" + ext, kel::ReadBytes(fixtures + "Order" + ext));
    SetEntryRoots(t.path(), t.path() + "/User", t.path() + "/User/Guest/Module");
    TEntryModel m;
    std::string msg;
    int cells = 0;
    bool fromExt = false;
    ASSERT_TRUE(ReadEntry(m, "Guest", "Order", msg, cells, nullptr, nullptr, fromExt)) << msg;
    ASSERT_EQ(m.glCount, 13);
    const std::vector<std::pair<const char*, std::vector<std::pair<int, const char*>>>> items = {
        {"Text", {{FM_OPTION, "#KEYWORD"}, {FM_INIT, "10"}, {FM_ZOKUSEI, "0"}}},
        {"Select", {{FM_ZOKUSEI, "257"}}},
        {"Option", {{FM_VALUE, "AND"}}},
        {"Option", {{FM_VALUE, "OR"}}},
        {"RdGrp", {{FM_ZOKUSEI, "0"}}},
        {"Radio", {{FM_VALUE, "お名前順"}, {FM_ZOKUSEI, "871"}, {FM_KANREN, "%name"}}},
        {"Radio", {{FM_VALUE, "数量順"}, {FM_ZOKUSEI, "871"}, {FM_KANREN, "%qty"}}},
        {"Submit", {{FM_VALUE, "検索"}, {FM_ZOKUSEI, "11"}}},
        {"Submit", {{FM_VALUE, "並べ替え"}, {FM_ZOKUSEI, "21"}}},
        {"Submit", {{FM_VALUE, "呼出"}, {FM_ZOKUSEI, "7"}}},
        {"Submit", {{FM_VALUE, "内容表示"}, {FM_ZOKUSEI, "4"}}},
        {"Output", {{FM_VALUE, "合計;;;計@SUM;;;;"}, {FM_ZOKUSEI, "384"}, {FM_GYOU, "TOP"}, {FM_RETSU, "1"}}},
    };
    std::string members = "10;11;12;";
    for (const auto& it : items) {
        const int n = ++m.glCount;
        TArFormData& row = m.arForm[n];
        row[FM_TYPE] = it.first;
        row[TBLNUM] = "1";
        row[FM_GYOU] = "1";
        row[FM_RETSU] = "8";
        for (const auto& c : it.second) row[c.first] = c.second;
        if (row[FM_GYOU] == "1") members += std::to_string(n) + ";";
    }
    SetFixedString(members.c_str(), m.arTDParm[11].sMember);
    m.props.SetValue(2, "<TITLE>", "ご注文の検索");
    ASSERT_TRUE(SaveEntry(m, nullptr, msg, "OrderSearch", "Guest")) << msg;
    for (const char* ext : {".ess", ".ent", ".ext"}) {
        const std::string saved = kel::ReadBytes(t.path() + "/User/Guest/Entry/OrderSearch" + ext);
        ASSERT_FALSE(saved.empty()) << ext;
        if (std::getenv("KEL_UPDATE_GOLDEN")) kel::WriteBytes(fixtures + "OrderSearch" + ext, saved);
        EXPECT_EQ(saved, kel::ReadBytes(fixtures + "OrderSearch" + ext))
            << "OrderSearch" << ext << " (KEL_UPDATE_GOLDEN=1 rewrites it)";
    }
}

class FrontActions : public testing::Test {
protected:
    void SetUp() override {
        root = dir.path() + "/root";
        home = root + "/Home";
        for (const std::string& d :
             {home + "/Tmp/Log", root + "/Tmp", root + "/Log", root + "/User/Guest/Entry", root + "/User/Guest/Data"})
            ASSERT_TRUE(pfs::MakeDirs(d));
        kel::WriteBytes(home + "/Setup.dat", "HOST\t127.0.0.1\r\nROOT\t" + root + "\r\nCGIPATH\t\r\n"
                                             "PGMENTRY\t/bn/Mordaunt.exe\r\nUSERDIR\t" + root + "/User\r\n");
        kel::WriteBytes(root + "/Settings/" + kServerKeyFile, std::string(64, 'b') + "\n");
        SetEntryRoots(root, root + "/User", root + "/User/Guest/Module");
        std::string msg;
        ASSERT_TRUE(SaveEntry(MemberModel(), nullptr, msg, "Member", "Guest")) << msg;
        // A second entry for the entry jump.
        kel::WriteBytes(root + "/User/Guest/Entry/Order.ext", kel::ReadBytes(root + "/User/Guest/Entry/Member.ext"));
        dataFile = root + "/User/Guest/Data/Member.dat";
        kel::WriteBytes(dataFile, "0001\t山田\t東京\t30\r\n0002\t佐藤\t大阪\t50\r\n0003\tYamada\t京都\t20\r\n"
                                  "0004\t山田\t大阪\t7\r\n");
    }

    // Runs Mordaunt with the CGI environment and `body` on standard input.
    std::string Cgi(const std::string& method, const std::string& query, const std::string& body = "",
                    const std::string& type = "application/x-www-form-urlencoded") {
        const std::string in = dir.path() + "/cgi.in", out = dir.path() + "/cgi.out";
        kel::WriteBytes(in, body);
        std::vector<std::string> env = {"PATH=" + std::string(KEL_BINDIR) + ":/usr/bin:/bin", "KELVODRA_HOME=" + home,
                                        "REQUEST_METHOD=" + method, "QUERY_STRING=" + query,
                                        "SCRIPT_NAME=/bn/Mordaunt.exe", "HTTP_USER_AGENT=test"};
        if (method == "POST") {
            env.push_back("CONTENT_TYPE=" + type);
            env.push_back("CONTENT_LENGTH=" + std::to_string(body.size()));
        }
        const pid_t pid = kel::SpawnCgi(program, env, in, out);
        EXPECT_NE(pid, 0) << program;
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        return kel::ReadBytes(out);
    }

    // Posts `body` (Shift_JIS, URL-encoded here) with the hidden fields of
    // `from` (the page the visitor is on; a fresh first page by default).
    std::string Press(const std::vector<std::pair<std::string, std::string>>& body, const std::string& from = "") {
        std::string text;
        for (const auto& f : body) text += "&" + UrlEncode(f.first) + "=" + UrlEncode(f.second);
        text += kel::PostedHiddenFields(from.empty() ? Cgi("GET", "Parm=Guest!Member") : from);
        return Cgi("POST", "Parm=Guest!Member", text.substr(1));
    }
    // The page a 303 answer sends the browser to.
    std::string Follow(const std::string& answer) {
        const std::size_t at = answer.find("\r\nLocation: ");
        if (answer.compare(0, 12, "Status: 303 ") != 0 || at == std::string::npos) return answer;
        const std::string location = answer.substr(at + 12, answer.find("\r\n", at + 12) - at - 12);
        return Cgi("GET", location.substr(location.find('?') + 1));
    }
    std::string Data() { return kel::ReadBytes(dataFile); }
    // Runs the programs from copies in Home, as an installed root does: the
    // mail sender reads the settings beside itself.
    void InstallPrograms() {
        for (const char* p : {"Mordaunt", "Quillet", "Corvick"}) {
            const std::string to = home + "/" + p;
            kel::WriteBytes(to, kel::ReadBytes(std::string(KEL_BINDIR) + "/" + p));
            chmod(to.c_str(), 0755);
        }
        program = home + "/Mordaunt";
    }
    // The installed programs, mailing through `peer` (started here).
    void MailThrough(kel::SmtpTestPeer& peer) {
        std::string err;
        ASSERT_TRUE(peer.Start(err)) << err;
        InstallPrograms();
        const std::string setup = kel::ReadBytes(home + "/Setup.dat");
        kel::WriteBytes(home + "/Setup.dat", setup + "SMTP\t" + peer.Server() + "\r\nMAILFROM\tform@example.jp\r\n");
    }
    std::string QuilletLog() { return kel::ReadBytes(home + "/Tmp/Log/Quillet.log"); }

    kel::TempDir dir;
    std::string root, home, dataFile;
    std::string program = std::string(KEL_BINDIR) + "/Mordaunt";
};

// Which records a page lists: their keys in page order.
std::string ListedKeys(const std::string& page) {
    std::string keys;
    const std::string mark = "Name=\"REC:1-";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1))
        keys += page.substr(at + mark.size(), 4) + " ";
    return keys;
}

TEST_F(FrontActions, SearchFiltersTheListByAnyOrEveryWord) {
    // Typed into a row's search field: any word (OR) is the plain list.
    std::string page = Press({{"REC:5-0001", "大阪 京都"}, {"REC:6-0001", "OR"}, {"Submit:15-0001", "検索"}});
    EXPECT_EQ(ListedKeys(page), "0002 0003 0004 ") << page;
    EXPECT_NE(QuilletLog().find("Parm[14]:大阪,京都"), std::string::npos);
    EXPECT_NE(page.find("検索: 大阪 京都 (いずれかを含む)"), std::string::npos);
    // Every word (AND), letters in any case.
    page = Press({{"REC:5-0001", "山田,大阪"}, {"Submit:15-0001", "検索"}});
    EXPECT_EQ(ListedKeys(page), "0004 ") << page;
    page = Press({{"REC:5-0001", "YAMADA"}, {"Submit:15-0001", "検索"}});
    EXPECT_EQ(ListedKeys(page), "0003 ");
    // Nine words are refused by name; the list stays whole.
    page = Press({{"REC:5-0001", "a b c d e f g h i"}, {"Submit:15-0001", "検索"}});
    EXPECT_NE(page.find("検索語は 8 語までです (9 語)"), std::string::npos);
    EXPECT_EQ(ListedKeys(page), "0001 0002 0003 ");
}

TEST_F(FrontActions, SortedListPagesAndSumsItsFooter) {
    // Four records on pages of three, by score; the footer sums every
    // listed record's score.
    std::string page = Press({{"REC:9", "点数順"}, {"Submit:16-0001", "並べ替え"}});
    EXPECT_NE(QuilletLog().find("Parm[11]:4"), std::string::npos) << QuilletLog();
    EXPECT_EQ(ListedKeys(page), "0004 0003 0001 ") << page;
    EXPECT_NE(page.find("<b>計107</b>"), std::string::npos) << page;
    // The next page keeps the sort.
    page = Press({{"Submit:Next-0001", "次のページ"}}, page);
    EXPECT_EQ(ListedKeys(page), "0002 ") << page;
    // A sort field the entry does not have is refused.
    EXPECT_EQ(Cgi("POST", "Parm=Guest!Member", "SYSWORDS=&SYSMATCH=AND&SYSSORT=9,0").find("Status: 400"), 0u);
}

TEST_F(FrontActions, CallUpThenChangeOrDelete) {
    // The typed key: the record in the blank form, ready for a change.
    std::string page = Press({{"Text:1", "0002"}, {"Submit:17", "呼出"}});
    ASSERT_NE(page.find("No.0002 を呼び出しました"), std::string::npos) << page;
    EXPECT_NE(page.find("Name=\"Text:2\" Value=\"佐藤\""), std::string::npos) << page;
    EXPECT_EQ(ListedKeys(page), "");
    const std::string changed = Follow(Press({{"Text:1", "0002"}, {"Text:2", "佐藤次郎"}, {"Text:3", "大阪"},
                                              {"Text:4", "51"}, {"Submit:13", "変更"}}, page));
    EXPECT_NE(changed.find("変更完了 : No.0002"), std::string::npos) << changed;
    EXPECT_NE(Data().find("0002\t佐藤次郎\t大阪\t51\r\n"), std::string::npos);
    // A record changed after its call-up is not changed.
    page = Press({{"Text:1", "0002"}, {"Submit:17", "呼出"}});
    kel::WriteBytes(dataFile, "0001\t山田\t東京\t30\r\n0002\t佐藤\t大阪\t52\r\n0003\tYamada\t京都\t20\r\n"
                              "0004\t山田\t大阪\t7\r\n");
    const std::string stale = Press({{"Text:1", "0002"}, {"Text:2", "x"}, {"Submit:13", "変更"}}, page);
    EXPECT_EQ(stale.compare(0, 12, "Status: 409 "), 0) << stale.substr(0, 200);
    // Without a call-up there is no key to change.
    EXPECT_NE(Press({{"Text:2", "x"}, {"Submit:13", "変更"}}).find("レコードを呼び出してから変更してください"),
              std::string::npos);
    // By match: the first, then the next record with the typed name.
    page = Press({{"REC:2-0001", "山田"}, {"Submit:18-0001", "照合"}});
    EXPECT_NE(page.find("No.0001 を呼び出しました"), std::string::npos);
    page = Press({{"Text:1", "0001"}, {"Text:2", "山田"}, {"Submit:19", "次"}}, page);
    EXPECT_NE(page.find("No.0004 を呼び出しました"), std::string::npos);
    page = Press({{"Text:1", "0004"}, {"Text:2", "山田"}, {"Submit:19", "次"}}, page);
    EXPECT_NE(page.find("次に一致するレコードはありません"), std::string::npos);
    // Delete the called record.
    page = Press({{"Text:1", "0003"}, {"Submit:17", "呼出"}});
    Follow(Press({{"Text:1", "0003"}, {"Submit:14", "削除"}}, page));
    EXPECT_EQ(Data().find("0003\t"), std::string::npos);
}

TEST_F(FrontActions, MatchWritesNeedExactlyOneRecord) {
    const std::string before = Data();
    std::string page = Press({{"REC:2-0001", "山田"}, {"REC:4-0001", "1"}, {"Submit:20-0001", "照合変更"}});
    EXPECT_NE(page.find("一致するレコードが 2 件あります"), std::string::npos) << page;
    page = Press({{"REC:2-0001", "鈴木"}, {"Submit:21-0001", "照合削除"}});
    EXPECT_NE(page.find("一致するレコードがありません"), std::string::npos);
    EXPECT_EQ(Data(), before);
    // Name and city find one: only the typed score changes.
    Follow(Press({{"REC:2-0001", "山田"}, {"REC:3-0001", "大阪"}, {"REC:4-0001", "8"}, {"Submit:20-0001", "照合変更"}}));
    EXPECT_NE(Data().find("0004\t山田\t大阪\t8\r\n"), std::string::npos) << Data();
    Follow(Press({{"REC:2-0001", "Yamada"}, {"Submit:21-0001", "照合削除"}}));
    EXPECT_EQ(Data().find("Yamada"), std::string::npos);
}

TEST_F(FrontActions, RegisterOrChangeByTheFormsKey) {
    // A called record is changed; a form without a stored key registers.
    std::string page = Press({{"Text:1", "0001"}, {"Submit:17", "呼出"}});
    Follow(Press({{"Text:1", "0001"}, {"Text:2", "山田一郎"}, {"Submit:22", "登録変更"}}, page));
    EXPECT_NE(Data().find("0001\t山田一郎\t東京\t30\r\n"), std::string::npos) << Data();
    kel::WriteBytes(dataFile, "");
    const std::string reg = Follow(Press({{"Text:2", "新人"}, {"Text:4", "1"}, {"Submit:22", "登録変更"}}));
    EXPECT_NE(reg.find("登録完了 : No.0001"), std::string::npos) << reg;
    EXPECT_EQ(Data(), "0001\t新人\t\t1\r\n");
}

TEST_F(FrontActions, CheckConfirmAndEraseWriteNothing) {
    kel::WriteBytes(dataFile, "");
    std::string page = Press({{"Text:2", "森"}, {"Text:4", "abc"}, {"Submit:23", "確認"}});
    EXPECT_NE(page.find("<ul class=\"errors\">"), std::string::npos) << page;
    page = Press({{"Text:2", "森"}, {"Text:4", "12"}, {"Submit:23", "確認"}});
    EXPECT_NE(page.find("入力内容に誤りはありません"), std::string::npos);
    EXPECT_NE(page.find("Value=\"森\""), std::string::npos);
    // The confirmation shows the values (escaped) and registers them with
    // the same token.
    page = Press({{"Text:2", "<森>"}, {"Text:4", "12"}, {"Submit:24", "内容表示"}});
    EXPECT_NE(page.find("<td>&lt;森&gt;</td>"), std::string::npos) << page;
    EXPECT_EQ(Data(), "");
    std::string body;
    const std::string form = page.substr(page.find("<form"));
    for (const char* name : {"Token", "Text:2", "Text:4"}) {
        const std::string mark = std::string("name=\"") + name + "\" value=\"";
        const std::size_t at = form.find(mark);
        ASSERT_NE(at, std::string::npos) << name;
        body += std::string("&") + UrlEncode(name) + "=" +
                UrlEncode(kel::HtmlUnescape(form.substr(at + mark.size(), form.find('"', at + mark.size()) - at - mark.size())));
    }
    body += "&" + UrlEncode("Submit:12") + "=x";
    const std::string done = Follow(Cgi("POST", "Parm=Guest!Member", body.substr(1)));
    EXPECT_NE(done.find("登録完了 : No.0001"), std::string::npos) << done;
    EXPECT_EQ(Data(), "0001\t<森>\t\t12\r\n");
    // Erase: the blank form without the typed values.
    page = Press({{"Text:2", "typed"}, {"Submit:25", "消去"}});
    EXPECT_EQ(page.find("typed"), std::string::npos);
}

TEST_F(FrontActions, JumpsGoWhereTheOwnerSaidAndNowhereElse) {
    const std::string entry = Press({{"Submit:26-0001", "注文へ"}});
    EXPECT_EQ(entry.compare(0, 12, "Status: 303 "), 0);
    EXPECT_NE(entry.find("\r\nLocation: /bn/Mordaunt.exe?Parm=Guest!Order\r\n"), std::string::npos)
        << entry.substr(0, 300);
    // Another site: a link, which the form's own-site rule lets the browser follow.
    const std::string web = Press({{"Submit:27-0001", "外へ"}});
    EXPECT_EQ(web.find("Location:"), std::string::npos);
    EXPECT_NE(web.find("<a href=\"https://example.com/a?b=%93%FA%96%7B\">"), std::string::npos) << web;
    const std::string script = Press({{"Submit:28-0001", "危険"}});
    EXPECT_EQ(script.find("Location:"), std::string::npos);
    EXPECT_NE(script.find("移動できません"), std::string::npos);
    // A file list of the user's folder the button names; no other folder.
    ASSERT_TRUE(pfs::MakeDirs(root + "/User/Guest/Images/sub"));
    kel::WriteBytes(root + "/User/Guest/Images/b.png", "x");
    kel::WriteBytes(root + "/User/Guest/Images/a<b>.jpg", "x");
    const std::string files = Press({{"Submit:33-0001", "一覧"}});
    EXPECT_NE(files.find("Images のファイル (2 件): a&lt;b&gt;.jpg, b.png"), std::string::npos) << files;
    EXPECT_NE(Press({{"Submit:34-0001", "上へ"}}).find("このボタンのフォルダがありません: .."), std::string::npos);
    // An action the front program does not carry out names itself.
    const std::string set = Press({{"Submit:32-0001", "セット"}});
    EXPECT_NE(set.find("このボタン (項目セット) の機能は、このサーバーでは使えません"), std::string::npos);
}

TEST_F(FrontActions, MailButtonRegistersThenMailsTheRecord) {
    kel::SmtpTestPeer peer;
    ASSERT_NO_FATAL_FAILURE(MailThrough(peer));
    std::string page = Follow(Press({{"REC:2-0001", "森"}, {"REC:4-0001", "9"}, {"Submit:29-0001", "転送"}}));
    EXPECT_NE(page.find("登録完了 : No.0005 (メールを送信しました)"), std::string::npos) << page;
    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].rcpt, std::vector<std::string>{"owner@example.jp"});
    EXPECT_NE(mails[0].hdrSubject.find("Member No.0005"), std::string::npos) << mails[0].hdrSubject;
    // No server to take it: the record is stored all the same.
    peer.Stop();
    page = Follow(Press({{"REC:2-0001", "林"}, {"Submit:29-0001", "転送"}}));
    EXPECT_NE(page.find("登録完了 : No.0006 (メールは送信できませんでした。登録は済んでいます)"), std::string::npos) << page;
    EXPECT_NE(Data().find("0006\t林\t"), std::string::npos);
    std::vector<pfs::DirEntry> left;
    pfs::ListDir(root + "/Tmp", left);
    for (const auto& e : left) EXPECT_EQ(e.name.find(".prm"), std::string::npos) << e.name;
}

TEST_F(FrontActions, LinkedButtonsRunInOrderAndStopAtTheFirstThatCannot) {
    kel::SmtpTestPeer peer;
    ASSERT_NO_FATAL_FAILURE(MailThrough(peer));
    // Register, then the mail button, then the entry jump.
    std::string answer = Press({{"REC:2-0001", "森"}, {"REC:4-0001", "9"}, {"Submit:35-0001", "登録転送移動"}});
    EXPECT_NE(answer.find("\r\nLocation: /bn/Mordaunt.exe?Parm=Guest!Order\r\n"), std::string::npos)
        << answer.substr(0, 300);
    EXPECT_NE(Data().find("0005\t森\t\t9\r\n"), std::string::npos);
    ASSERT_EQ(peer.Mails().size(), 1u);
    EXPECT_NE(peer.Mails()[0].hdrSubject.find("Member No.0005"), std::string::npos);
    // A link to a button the entry lacks: nothing written.
    answer = Press({{"REC:2-0001", "林"}, {"Submit:36-0001", "連動先なし"}});
    EXPECT_NE(answer.find("このボタンの連動先がエントリにありません: Nowhere"), std::string::npos);
    EXPECT_EQ(Data().find("林"), std::string::npos);
    // A jump to a script address stops the chain: the record stands, the
    // mail after it is not sent, the page says why.
    answer = Press({{"REC:2-0001", "林"}, {"Submit:37-0001", "登録危険"}});
    EXPECT_EQ(answer.find("Location:"), std::string::npos);
    EXPECT_NE(answer.find("登録完了 : No.0006 連動を中止しました: 「危険」(ジャンプ(汎用)): "), std::string::npos) << answer;
    EXPECT_NE(Data().find("0006\t林\t"), std::string::npos);
    EXPECT_EQ(peer.Mails().size(), 1u);
    // A value check ahead of a jump: the jump only with values that pass.
    answer = Press({{"Text:4", "abc"}, {"Submit:38", "確認移動"}});
    EXPECT_EQ(answer.find("Location:"), std::string::npos);
    answer = Press({{"Text:4", "12"}, {"Submit:38", "確認移動"}});
    EXPECT_NE(answer.find("\r\nLocation: /x/y\r\n"), std::string::npos) << answer.substr(0, 300);
    // Only a write carries on: a search names the jump it cannot follow.
    answer = Press({{"Text:5", "山田"}, {"Submit:40", "検索移動"}});
    EXPECT_NE(answer.find("検索 の後には「移動」(ジャンプ(汎用)) を実行できません。"), std::string::npos) << answer;
}

TEST_F(FrontActions, ReceiptTellsOfAMailOnlyWhenTheServerSaysSo) {
    // A link made by hand cannot claim a mail for a stored record.
    for (const char* forged : {"1", "0", "1.00", "1.0123456789abcdef0123456789abcdef"}) {
        const std::string page = Cgi("GET", std::string("Parm=Guest!Member&Done=1-0001&Mail=") + forged);
        EXPECT_NE(page.find("登録完了 : No.0001"), std::string::npos) << forged;
        EXPECT_EQ(page.find("メール"), std::string::npos) << forged;
    }
}

TEST_F(FrontActions, OutsideProgramRunsOnlyWhenListed) {
    // The button names a script that writes its arguments beside itself.
    const std::string script = dir.path() + "/listed", out = dir.path() + "/listed.out";
    kel::WriteBytes(script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/listed.out\"\n");
    chmod(script.c_str(), 0755);
    const std::string extPath = root + "/User/Guest/Entry/Member.ext";
    std::string ext = kel::ReadBytes(extPath);
    const std::string named = "/tmp/kel-front-listed";
    ASSERT_NE(ext.find(named), std::string::npos);
    ext.replace(ext.find(named), named.size(), script);
    kel::WriteBytes(extPath, ext);
    std::string page = Press({{"REC:2-0001", "a;b $(x)"}, {"Submit:31-0001", "外部"}});
    EXPECT_NE(page.find("PROGRAMS) にないため、実行しません: " + script), std::string::npos) << page;
    EXPECT_FALSE(pfs::Exists(out));
    kel::WriteBytes(home + "/Setup.dat", kel::ReadBytes(home + "/Setup.dat") + "PROGRAMS\t/bin/true;" + script + "\r\n");
    page = Press({{"REC:2-0001", "a;b $(x)"}, {"REC:4-0001", "5"}, {"Submit:31-0001", "外部"}});
    EXPECT_NE(page.find("プログラムを実行しました"), std::string::npos) << page;
    // Each value of the row one argument, as typed.
    EXPECT_EQ(kel::ReadBytes(out), "a;b $(x)||5|");
}

// The entry "Photo": a title and a picture of the kinds png and jpg, sent
// with the upload button.
TEntryModel PhotoModel() {
    TEntryModel m;
    const std::vector<std::vector<std::pair<int, const char*>>> items = {
        {{FM_TYPE, "Text"}, {FM_VALUE, "%key"}, {FM_ZOKUSEI, "52"}, {FM_KANREN, "%key"}},
        {{FM_TYPE, "Text"}, {FM_VALUE, "%title"}, {FM_ZOKUSEI, "0"}, {FM_KANREN, "%title"}},
        {{FM_TYPE, "Text"}, {FM_VALUE, "%photo"}, {FM_OPTION, "png;jpg"}, {FM_ZOKUSEI, "901"}, {FM_KANREN, "%photo"}},
        {{FM_TYPE, "Submit"}, {FM_VALUE, "送る"}, {FM_ZOKUSEI, "41"}},
    };
    for (std::size_t k = 0; k < items.size(); ++k) {
        TArFormData& row = m.arForm[k + 1];
        row[TBLNUM] = "1";
        row[FM_GYOU] = "1";
        row[FM_RETSU] = std::to_string(k + 1);
        for (const auto& c : items[k]) row[c.first] = c.second;
    }
    m.glCount = static_cast<int>(items.size());
    OneRowTable(m, {"1;", "2;", "3;", "4;"});
    m.props.SetValue(1, "保存ファイル名１", "Photo");
    return m;
}

TEST_F(FrontActions, UploadStoresSafeNamesOfAllowedKinds) {
    std::string msg;
    ASSERT_TRUE(SaveEntry(PhotoModel(), nullptr, msg, "Photo", "Guest")) << msg;
    // The browser test's upload entry is this save; KEL_UPDATE_GOLDEN=1
    // writes it there.
    for (const char* ext : {".ess", ".ent", ".ext"}) {
        const std::string saved = kel::ReadBytes(root + "/User/Guest/Entry/Photo" + ext);
        const std::string fixture = std::string(KEL_TESTDATA) + "/upload/Photo" + ext;
        if (std::getenv("KEL_UPDATE_GOLDEN")) kel::WriteBytes(fixture, saved);
        EXPECT_EQ(saved, kel::ReadBytes(fixture)) << fixture << " (KEL_UPDATE_GOLDEN=1 rewrites it)";
    }
    kel::WriteBytes(root + "/User/Guest/Data/Photo.dat", "");
    const std::string form = Cgi("GET", "Parm=Guest!Photo");
    ASSERT_NE(form.find("enctype=\"multipart/form-data\""), std::string::npos) << form;
    ASSERT_NE(form.find("type=file"), std::string::npos);
    auto post = [&](const std::string& fileName, const std::string& bytes) {
        // A fresh page's token.
        const std::string page = Cgi("GET", "Parm=Guest!Photo"), mark = "name=\"Token\" value=\"";
        const std::string token = page.substr(page.find(mark) + mark.size(), 56);
        const std::string b = "kelboundary";
        std::string body = "--" + b + "\r\nContent-Disposition: form-data; name=\"Token\"\r\n\r\n" + token + "\r\n" +
                           "--" + b + "\r\nContent-Disposition: form-data; name=\"Text:2\"\r\n\r\n夏の海\r\n" +
                           "--" + b + "\r\nContent-Disposition: form-data; name=\"Text:3\"; filename=\"" + fileName +
                           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n" +
                           "--" + b + "\r\nContent-Disposition: form-data; name=\"Submit:4\"\r\n\r\nx\r\n--" + b + "--\r\n";
        return Cgi("POST", "Parm=Guest!Photo", body, "multipart/form-data; boundary=" + b);
    };
    // A kind the field does not take: nothing stored, nothing written.
    const std::string refused = post("run.sh", "#!/bin/sh");
    EXPECT_NE(refused.find("この種類のファイルは送れません (png;jpg): run.sh"), std::string::npos) << refused;
    EXPECT_EQ(kel::ReadBytes(root + "/User/Guest/Data/Photo.dat"), "");
    EXPECT_FALSE(pfs::Exists(root + "/User/Guest/Images"));
    // The name reduced to safe characters, below Images; the record holds it.
    std::string bytes(1000, '\0');
    bytes[5] = '\r';
    const std::string done = post("C:\\tmp\\..\\my photo.PNG", bytes);
    EXPECT_EQ(done.compare(0, 12, "Status: 303 "), 0) << done.substr(0, 600);
    EXPECT_EQ(kel::ReadBytes(root + "/User/Guest/Images/my_photo.PNG"), bytes);
    EXPECT_EQ(kel::ReadBytes(root + "/User/Guest/Data/Photo.dat"), "0001\t夏の海\tmy_photo.PNG\r\n");
    // The same name again, twice: numbered.
    post("my photo.PNG", "2");
    post("my photo.PNG", "3");
    EXPECT_EQ(kel::ReadBytes(root + "/User/Guest/Images/my_photo-3.PNG"), "3");
    EXPECT_NE(kel::ReadBytes(root + "/User/Guest/Data/Photo.dat").find("0003\t夏の海\tmy_photo-3.PNG\r\n"), std::string::npos);
    // Too large a file is refused before anything is read further.
    const std::string large = post("big.png", std::string(kMaxUploadBytes + 1, 'x'));
    EXPECT_EQ(large.compare(0, 12, "Status: 400 "), 0) << large.substr(0, 300);
}

TEST_F(FrontActions, ActionsNeedTheFormsToken) {
    // Without the page's token no action is carried out.
    const std::string page =
        Cgi("POST", "Parm=Guest!Member", "Text%3A1=0002&Submit%3A17=x");
    EXPECT_NE(page.find("この送信は受け付けられません"), std::string::npos);
    EXPECT_EQ(page.find("を呼び出しました"), std::string::npos);
    const std::string jump = Cgi("POST", "Parm=Guest!Member", "Submit%3A26-0001=x");
    EXPECT_EQ(jump.find("Location:"), std::string::npos);
}

}  // namespace
}  // namespace front
