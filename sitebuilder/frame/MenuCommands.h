#pragma once
// The frame's menu commands that carry logic of their own, free of widgets.
// Texts are Shift_JIS.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/FmConst.h"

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
