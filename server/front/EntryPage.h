#pragma once
#include <string>
#include <vector>

#include "server/front/CgiPage.h"
#include "server/front/FormToken.h"
#include "server/front/QuilletCall.h"
#include "server/front/ServerSettings.h"

namespace front {

// What a page shows above its form.
struct TPageNotes {
    std::string title;                  // the page's title; the entry's name when empty
    std::string statusLine;             // a write's result or why nothing was written
    std::vector<std::string> errors;    // refused values
    std::string logoutForm;             // the log-out form of a visitor with a login
    std::string errorHtml;              // a refusal that is HTML already
    std::string hiddenHtml;             // more hidden fields of the form (HTML)
    bool stack = false;                 // a visitor's form (LayOutList)
    bool multipart = false;             // the form posts files (an upload field)
};

// Runs Quillet for the call and wraps its output in the page: the notes
// (escaped) above the form, whose first submit control is an invisible,
// disabled default button (Enter in a field submits nothing) and which
// carries a fresh one-time token for `scope` and the fingerprints of its
// records as the data file `dataPath` held them before Quillet read it.
void ServeEntry(const TServerSettings& settings, const TCgiRequest& request, const TQuilletCall& call,
                const TTokenScope& scope, const std::string& dataPath, const std::string& recordText,
                const TPageNotes& notes, TCgiResponse& response);

}  // namespace front
