#pragma once
// The database password of an entry whose first save file names a Firebird
// table: kept out of the entry files, in the settings (section "Setting",
// value "fmEntry.DBPass." + the lower-case hexadecimal of the bytes of
// "<user>!<entry>") in protected form. The row keeps "<table>/<user>".
#include <string>

#include "shared/core/PropertyRows.h"

std::string DBPassValueName(const std::string& user, const std::string& entry);

// Moves a third "/"-part of "保存ファイル名１" into the store; the row keeps
// the first two parts. True when nothing was to move or it was stored; false
// with a message when the store fails (the row is then left as it was).
bool MoveDBPassword(TPropertyRows& rows, const std::string& user, const std::string& entry,
                    std::string& message);

// The stored password; false when there is none or it cannot be read.
bool ReadDBPassword(const std::string& user, const std::string& entry, std::string& password);
