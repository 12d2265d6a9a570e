#pragma once
// The run of Quillet for an entry page: its arguments, the environment it
// reads and the resume key that picks the page of the record list.
#include <string>
#include <vector>

#include "server/front/EntryInfo.h"

namespace front {

// How long Quillet may run (milliseconds) before it is stopped.
constexpr int kQuilletWaitMs = 30000;

// What a run of Quillet for an entry page is given.
struct TQuilletCall {
    std::string cgiPath;
    std::string user, entry;
    std::string outName;         // bare name in <ROOT>/Tmp
    std::string dataName;
    std::string resumeKey = "-1";
    std::string sortField1 = "0", sortField2 = "0";
    std::string recOrder{ATTR_ASCENDING};
    std::string keywords = "-0";  // "-0" none, else at most 8 joined by ","
    std::string recordName;      // bare name in <ROOT>/Tmp, or empty
};

// Quillet's 17 arguments (argument 1 first).
std::vector<std::string> BuildQuilletArgs(const TQuilletCall& call);

// The CGI environment names Quillet reads; main hands them on.
const std::vector<std::string>& QuilletEnvNames();

// Quillet's resume key for the next page after `key`: key + 1 for "880",
// key - 1 for "881", "%4.4d"; for a sorted list (sort field 1 not 0) the key
// unchanged. False when the key is not a number (unsorted list).
bool NextResumeKey(const std::string& key, const std::string& recOrder, int sortField1,
                   std::string& resumeKey);

// Quillet's resume key that starts the page holding `key` of the data file
// (keys in the file's order as CompareTextCI gives it, pages of
// info.pageSize records from the first); "-1" for the first page. A key not
// in the file gives the page where it would stand.
std::string PageResumeKey(const TEntryInfo& info, const std::string& key);

}  // namespace front
