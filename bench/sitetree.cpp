// bench-deps: kel_site
// The site model: a 20,000-line tree file read into the records and written
// back, against SplitLines over the same file (read, split and written back
// the same way, so both sides do the same I/O) and a plain copy of it; and a
// folder site of 5,000 files in 200 folders scanned into records and the
// folder view, against a walk that also reads the head of each page.
#include <cstdio>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/core/TextUtil.h"
#include "shared/core/TreeLine.h"
#include "sitebuilder/site/SiteModel.h"
#include "sitebuilder/site/SiteViews.h"

int main() {
    bench::ScratchDir dir("bench-sitetree");
    const std::string root = dir.path();
    const std::string user = root + "/User/Guest";
    pfs::MakeDirs(user + "/Site");

    // A tree file as the site builder writes it: folders of 100 members,
    // dated as a scan or an add dates them (a time of day, some at midnight),
    // pages with titles, entries of a user and data files in the user's Data
    // folder; the base folder below the system root.
    std::string file;
    for (int i = 0; i < 20000; ++i) {
        TArCommon r = ZeroRecord();
        const bool folder = i % 100 == 0;
        r.AcFolder = folder;
        r.AcType = folder ? 0 : (i % 10 == 3 ? 3 : (i % 10 == 7 ? 4 : 1));
        r.AcExtent = r.AcType == 3 ? 3 : (r.AcType == 4 ? 4 : 1);
        r.AcINFO = !folder;
        r.AcRenban = i;
        r.AcYMD = 44000 + i % 1000 + (i % 7 == 0 ? 0 : (i % 86400) / 86400.0);
        if (r.AcType == 3) StrToFixedBuf("Guest", r.AcUser);
        if (r.AcType == 4) StrToFixedBuf("$SYSROOT/User/Guest/Data", r.AcPath);
        StrToFixedBuf(i == 0 ? std::string("$SYSROOT/site") : "page" + std::to_string(i) + ".htm", r.AcName);
        StrToFixedBuf(i == 0 ? "Big" : "ページの題名 " + std::to_string(i), r.AcTitle);
        StrToFixedBuf("HTML", r.AcComment);
        std::string line, msg;
        FormatTreeLine(r, i, i == 0 ? -1 : (folder ? 0 : i - i % 100), line, msg);
        file += line + "\r\n";
    }
    const std::string path = user + "/Site/Big_0.tre";
    pfs::WriteFileAtomic(path, file);
    // The model writes back the bytes it read.
    {
        TSiteModel m;
        m.sysRoot = root;
        m.pbUserDir = user;
        std::string base, msg, back;
        if (!m.ReadSiteList(0, "Big", false, base, msg) || m.SaveTreeRecord(0, msg) != TSaveResult::Saved ||
            !pfs::ReadFile(path, back) || back != file) {
            std::fprintf(stderr, "sitetree: the tree file was not written back as read\n");
            return 1;
        }
    }

    // Nine runs: the file is written with fsync on each side, whose time
    // varies most on a busy disk.
    std::vector<double> split, copy, model;
    for (int run = 0; run < 9; ++run) {
        split.push_back(bench::Seconds([&] {
            std::string data;
            pfs::ReadFile(path, data);
            std::vector<std::string> lines = SplitLines(data);
            if (lines.size() != 20000) std::abort();
            if (!pfs::WriteFileAtomic(path, data)) std::abort();
        }));
        copy.push_back(bench::Seconds([&] { pfs::CopyFile(path, user + "/Site/Copy_0.tre"); }));
        model.push_back(bench::Seconds([&] {
            TSiteModel m;
            m.sysRoot = root;
            m.pbUserDir = user;
            std::string base, msg;
            if (!m.ReadSiteList(0, "Big", false, base, msg) || m.Count(0) != 20000) std::abort();
            if (m.SaveTreeRecord(0, msg) != TSaveResult::Saved) std::abort();
        }));
    }
    std::printf("bench sitetree-file: %.2f x SplitLines (target <= 3)\n", bench::Median(model) / bench::Median(split));
    std::printf("bench sitetree-file-copy: %.2f x copy (target <= 3)\n", bench::Median(model) / bench::Median(copy));

    // A folder site: 200 folders of 25 files, pages without titles among them.
    const std::string site = root + "/scan";
    for (int f = 0; f < 200; ++f) {
        const std::string d = site + "/d" + std::to_string(f);
        pfs::MakeDirs(d);
        for (int i = 0; i < 25; ++i) {
            const std::string name = d + "/f" + std::to_string(i) + (i % 5 == 0 ? ".gif" : ".htm");
            pfs::WriteFileAtomic(name, i % 5 == 0 ? std::string("GIF89a") : "<html><head><title>T" + std::to_string(i) +
                                                                              "</title></head><body>" + std::string(2000, 'x') + "</body></html>");
        }
    }
    TSozaiKinds kinds;
    kinds.SetTargetSozai({{"HTML", "htm;html"}, {"画像", "gif;jpg"}});
    std::vector<double> walk, scan;
    for (int run = 0; run < 3; ++run) {
        walk.push_back(bench::Seconds([&] {
            std::vector<std::string> list;
            int count = 0;
            FindFiles(true, true, site + "/*.*", "", kinds.extents, count, list);
            for (const std::string& p : list) {
                if (p.size() < 4 || p.compare(p.size() - 4, 4, ".htm") != 0) continue;
                pfs::File f;
                char buf[4096];
                if (f.Open(p, pfs::OpenMode::Read) == pfs::OpenResult::Ok) f.Read(buf, sizeof buf);
            }
        }));
        scan.push_back(bench::Seconds([&] {
            TSiteModel m;
            m.sysRoot = root;
            std::string msg;
            if (!m.ScanFolderSite(0, site, "Scan", kinds, msg)) std::abort();
            if (FolderTreeNodes(m, 0, site).size() != 5201) std::abort();
        }));
    }
    std::printf("bench sitetree-scan: %.2f x walk (target <= 3)\n", bench::Median(scan) / bench::Median(walk));
    return 0;
}
