#pragma once
// Fingerprints of stored records, so that no change or delete acts on a
// record other than the one its page showed. Every page with record rows
// carries, for each row that has a button, a hidden field "Row-<key>" holding
// the fingerprint of that record's line as the data file held it before the
// page was made. A change or delete is made only when the record's line
// under the write's lock has that fingerprint: a record changed since, or
// deleted and its key given to a new record, refuses it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/front/FormFields.h"

namespace front {

// The hidden field of record `key`'s fingerprint: "Row-" + key.
std::string RowStampName(const std::string& key);

// The fingerprint of a stored line: 32 hexadecimal digits of its bytes'
// BLAKE2b hash (16 bytes).
std::string RowFingerprint(std::string_view line);

// The first line of the data file's text `data` whose field 1 is `key`;
// false when none is.
bool StoredRow(const std::string& data, const std::string& key, std::string& line);

// The hidden fields (escaped) of the fingerprints of the records whose keyed
// buttons ("Submit:<n>-<key>") the page fragment holds, from the data file's
// text `data`; a key not in it gets none.
std::string RowStampFields(const std::string& fragment, const std::string& data);

// The check of a change or delete of record `key`, run under the write's
// hold of the lock: `check` first; when it passes, the record's line in the
// data file `dataPath` must have the fingerprint posted in `fields`
// (RowStampName), else false with `stale` set. A record that is not there
// passes: the write itself refuses it.
std::function<bool(std::string& message)> WithRowStamp(std::function<bool(std::string& message)> check,
                                                       const std::string& dataPath, const std::string& key,
                                                       const std::vector<TField>& fields, bool& stale);

// Whether the receipt of action `code` (DoneLine) for `key` tells of the
// data file `dataPath` as it is: a registered (1) or changed (18) record is
// there, a deleted (8) one is not.
bool ReceiptHolds(const std::string& dataPath, const std::string& code, const std::string& key);

// The fixed line of a "Done" field of a page's address: "<code>-<key>" with
// the action code 1, 18 or 8 of an entry's button (T or R for the board: a
// new thread, a reply) and a key of digits and ASCII letters. False for
// anything else.
bool DoneLine(const std::string& done, std::string& code, std::string& key, std::string& line);

}  // namespace front
