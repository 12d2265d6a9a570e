#pragma once
// Fingerprints of stored records, so that no change or delete acts on a
// record other than the one its page showed. Every page with record rows
// carries, for each row that has a button, a hidden field "Row-<key>" holding
// the fingerprint of that record's line as the data file held it before the
// page was made. A change or delete is made only when the record's line
// under the write's lock has that fingerprint: a record changed since, or
// deleted and its key given to a new record, refuses it.
#include <string>
#include <string_view>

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

}  // namespace front
