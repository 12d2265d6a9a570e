#pragma once
#include <string>
#include <vector>

#include "server/front/Board.h"
#include "server/front/CgiPage.h"
#include "server/front/FormFields.h"
#include "server/front/ServerSettings.h"

namespace front {

// Answers a request for a board page or a thread page (GET), or a post
// (POST) to one. A post is answered by a 303 to the page with its receipt
// ("Done=T-<thread>" for a new thread, "Done=R-<post key>" for a reply); a
// refused post by the page again, the form holding the typed title, name
// and body (without characters that have no Shift_JIS form, which are named
// in the refusal): status 200 for refused content or token, 409 for a full
// board, 429 for the address's limit, 503 for a busy board; an unknown
// thread (404) or a fault of the server (5xx) by an error page that links
// to the board.
void HandleBoardRequest(const TServerSettings& settings, const TCgiRequest& request,
                        const std::string& user, const TBoardTarget& target,
                        const std::vector<TField>& fields, TCgiResponse& response);

}  // namespace front
