#pragma once
// A site's search index and site map without a display: the list of the
// site's local pages ("<base>HTML.LST", on-disk paths for the indexer), the
// indexer's run into "<base>_NZ", the copy of the indexer's configuration
// that names the index ("<user folder>/Site/<identifier>.rc") and the site
// map file ("<user folder>/Site/<identifier>.map"). Texts are Shift_JIS;
// every member path goes through the site path resolver. Files are written
// whole through a temporary file.
#include <string>
#include <vector>

#include "platform/namazu/Namazu.h"
#include "sitebuilder/site/SiteModel.h"
#include "sitebuilder/site/SiteViews.h"

// Record 0's folder of array a, resolved, ending in "/" when stored so (an
// explored site's list and index lie inside it, a folder site's beside it).
bool SiteBaseFolder(const TSiteModel& m, int a, std::string& base, std::string& message);

// The static page of an entry member: "<base>_Zq/<user>!<entry>.htm" with a
// user, else "<folder of AcPath>/<AcName after its first "=">.htm".
bool ConvEntryToLinkPath(const TArCommon& rec, const TSiteRoots& roots, std::string& file, std::string& message);

// The local pages of array a from record 1 on: HTML (type 1) and entry
// (type 3) members, visible, with a bare name and a path that is no web
// address; a path with a leading "/" lies below `roots.siteRoot`. A member
// whose path does not resolve is left out with a log line.
std::vector<std::string> FileListPaths(const TSiteModel& m, int a, const TSiteRoots& roots, const TLogFn& log);

// Writes "<base>HTML.LST" (base: record 0's folder, created when missing),
// one on-disk path a line. listFile := its name; message "保存完了 <file>" or
// "保存失敗<file>".
bool MakeFileList(const TSiteModel& m, int a, const std::string& serverRoot, std::string& listFile,
                  std::string& message, const TLogFn& log);

// Copies <sysRoot>/Setup/Namazu.rc line by line to <userDir>/Site/<id>.rc,
// a line whose first blank-separated word is "Index" written as
// "Index   <indexDir>". Refuses an identifier that is no bare name.
bool CopyMakeNamazuRC(const std::string& sysRoot, const std::string& userDir, const std::string& indexDir,
                      const std::string& id, std::string& message);

// The index build of an array (ExecMakeNamazu without the display).
struct TIndexJob {
    int mode = 0;                // 0, 1 the site; 2 static entry pages; 3 the index folder list
    std::string entryName;       // mode 2: the configuration's name
    std::string staticDir;       // mode 2: the folder of the static pages
    nmz::RunOptions run;
};
struct TIndexResult {
    std::string indexDir;        // glKensakuDir
    std::string siteId;          // record 0's identifier
    std::string rcName;          // the configuration's name
    std::string commandLine;
    bool rcFailed = false;       // the index was built, its configuration not written
};
// Runs the indexer on the list file (empty: "<base>HTML.LST") or, in folder
// mode, on the folder `source`, into the index folder of the job's mode, and
// writes the configuration copy for it. message "OK 検索ＤＢ作成", or why not.
bool ExecMakeNamazu(const TSiteModel& m, int a, bool folderMode, const std::string& source, const TIndexJob& job,
                    TIndexResult& result, std::string& message, const TLogFn& log);

// The lines of the site map: "#<siteUrl><TAB><record 0's AcPath>", one line
// per node from position 1 on ("<level><TAB><text><TAB><AcName><TAB><AcPath>",
// image nodes (image 2) only with `images`), and "0".
std::string SiteMapText(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, const std::string& siteUrl,
                        bool images);
// Writes <userDir>/Site/<id>.map (SaveSiteTree); path := its name.
bool SaveSiteTree(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, const std::string& siteUrl,
                  const std::string& userDir, const std::string& id, bool images, std::string& path,
                  std::string& message, const TLogFn& log);

// The folder dump of a side: "<id><TAB><record count><TAB><base><TAB><start>",
// then one line per node in tree order: "<position><TAB><type><TAB><serial>
// <TAB><kind><TAB><parent><TAB><AcPath><TAB><AcName><TAB><node text>" (the
// record fields empty for a node without a record).
std::string FolderDumpText(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, const std::string& id,
                           const std::string& base, const std::string& start);
// Writes <userDir>/<site>.tra; path := its name; message "保存完了 <path>" or
// "CANNOT WRITE:<path>". Refuses a site name that is no bare name.
bool SaveFolderDump(const std::string& text, const std::string& userDir, const std::string& site, std::string& path,
                    std::string& message);
