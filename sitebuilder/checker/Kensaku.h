#pragma once
// What the site search offers the frame until it is built: the split of a
// static entry page's name, and the search itself (not available yet).
// Texts are Shift_JIS.
#include <string>
#include <vector>

#include "sitebuilder/site/SiteServices.h"

// The file-name part of `address` split at the first "!" into the user and
// the entry (up to its first "."); `userEntry` is "<user>!<entry>".
void BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                         std::string& entry);

// KensakuKekka: the hits of the last search; empty until a search fills it.
std::vector<TKensakuHit>& KensakuKekka();

// The site search: not available in this build; false with a message.
bool KensakuExec(int kind, int resultForm, std::string& message, const std::string& siteUrl,
                 const std::string& keyword, const std::string& siteId, const std::string& indexDir);
