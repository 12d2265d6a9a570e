#pragma once
// The frame's menu commands that carry logic of their own, free of widgets.
// Texts are Shift_JIS.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/FmConst.h"
#include "shared/core/TreeLine.h"

class TSiteModel;

// Names the record fields of items 1..count for a Firebird table: the first
// item that holds a record field (or is a Pattern), neither Option nor Radio,
// gets "%FLD_KEY" in its relation column, the k-th "%FLD_002", "%FLD_003"...
// Returns the number of items named.
int FirebirdNaming(TArForm& items, int count);

// The upload list of a site member: the member must be an AP folder (type 8)
// or of type 0; each of its children of a type with a kind word (3 "Entry",
// 4 "Data", 1 "HTML", 2 "Images") gives "<kind word>/<AcName>"; a child of
// another type is left out with a log line. False (with a log line) for any
// other member.
bool SiteUploadLines(const TSiteModel& model, int a, int member, std::vector<std::string>& lines,
                     const std::function<void(const std::string&)>& log);

// The member a dropped file becomes in array `a`, owned by `user`: its type
// from the extension (".htm"/".html" 1, ".dat" 4, ".gif", ".jpg", ".jpeg",
// ".bmp", ".png" 2), its name the file name, its path the file's folder in
// the stored form of the array's roots, its title the page's title for an
// HTML file and the file name otherwise (cut at a character boundary), its
// comment "HTML". False with a message, and `rec` untouched, for another
// kind, a name or stored path longer than its field, or a folder outside
// the site and the system root.
bool DroppedMember(const TSiteModel& model, int a, const std::string& file, const std::string& user,
                   TArCommon& rec, std::string& message);
