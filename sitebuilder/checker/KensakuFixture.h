#pragma once
// Helper of the search tests: a system root with a site of Shift_JIS pages
// indexed by the real indexer, the search configuration of the site "s1" of
// the user Guest and its site map file.
//   <root>/Web/index.html, <root>/Web/サブ/a b.html, <root>/Web/user1!form1.htm
//   <root>/Web_NZ                      the index
//   <root>/User/Guest/Site/s1.rc       "Index   <root>/Web_NZ"
//   <root>/User/Guest/Site/s1.map      the site map of the three pages
//   <root>/Tmp
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/Fs.h"
#include "platform/namazu/Namazu.h"
#include "shared/testing/TempDir.h"

struct TKensakuFixture {
    kel::TempDir dir;
    std::string root = dir.path();
    std::string web = root + "/Web";
    std::string siteDir = root + "/User/Guest/Site";

    static std::string Page(const std::string& title, const std::string& body) {
        return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
               "<title>" + title + "</title></head><body>" + body + "</body></html>\r\n";
    }

    // False (with a failed expectation) when the index cannot be built.
    bool Build() {
        bool ok = pfs::MakeDirs(web + "/サブ") && pfs::MakeDirs(web + "_NZ") && pfs::MakeDirs(siteDir) &&
                  pfs::MakeDirs(root + "/Tmp");
        ok = ok && pfs::WriteFileAtomic(web + "/index.html", Page("トップ", "カタログはこちらです。")) &&
             pfs::WriteFileAtomic(web + "/サブ/a b.html", Page("新しい &lt;カタログ&gt;", "春のカタログのページです。")) &&
             pfs::WriteFileAtomic(web + "/user1!form1.htm", Page("申込", "カタログ申込のフォームです。")) &&
             pfs::WriteFileAtomic(web + "/plain.html", Page("案内", "ほかの案内です。"));
        ok = ok && pfs::WriteFileAtomic(siteDir + "/s1.rc", "Index   " + web + "_NZ\r\n") &&
             pfs::WriteFileAtomic(siteDir + "/s1.map", "#http://www.example.test/\t" + web +
                                                           "\r\n1\tトップ\tindex.html\t\r\n"
                                                           "2\t新しい\ta b.html\t/サブ\r\n"
                                                           "2\t申込\tuser1!form1.htm\t\r\n0\r\n");
        EXPECT_TRUE(ok);
        nmz::RunOptions opt;
        opt.limitMs = 120000;
        std::string line, message;
        const bool built = ok && nmz::MakeIndex(opt, false, web, web + "_NZ", line, message) == nmz::Result::Ok;
        EXPECT_TRUE(built) << message;
        return built;
    }
};
