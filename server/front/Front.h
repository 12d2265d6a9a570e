#pragma once
// The front program: the CGI program the web server runs for every visitor's
// request to an entry page ("/bn/Mordaunt.exe?Parm=<user>!<entry>"). It finds
// the entry, starts Quillet with its 17 arguments in the server's Home folder,
// serves the fragment Quillet writes inside a page with a form, and carries
// the values a visitor submits into the entry's record file through the text
// record database.
//
// Requests:
//   GET   renders the entry from the first page of its record list.
//   POST  (application/x-www-form-urlencoded, Shift_JIS) carries the form;
//         the pressed button decides:
//           "Submit:Next-<key>"   the next page of the list;
//           "Submit:<n>-<key>"    the item button of line n for record <key>:
//                                 register (1), change (18) or delete (8)
//                                 write the record file;
//           "Submit:<n>"          the item button of the blank form: register
//                                 writes a new record;
//         any other post renders the entry again with the posted values.
//
// Files, all below the server's settings (Home/"Setup.dat": ROOT, USERDIR):
//   <USERDIR>/<user>/Entry/<entry>.ext     read: items and entry variables;
//   <USERDIR>/<user>/Data/<data file>      written under the record lock;
//   <ROOT>/Tmp/Mordaunt-<random>.htm       Quillet's output, deleted after;
//   <ROOT>/Tmp/Mordaunt-<random>.rec       the posted values handed to
//                                          Quillet (mode 0600), deleted after;
//   <ROOT>/Tmp/Mordaunt-sweep.stamp        the time leftovers were last
//                                          looked for (SweepTmp).
//
// A request whose entry is "<board>Info" for a board of the user goes to
// the board pages instead (BoardRequest.h).
//
// Nothing is started through a shell; the user and the entry must be bare
// names; the request body is bounded (kMaxBody). Every failure answers a
// plain error page and leaves every file as it was. Texts are Shift_JIS.
#include <string>

#include "server/front/CgiPage.h"

namespace front {

// "user!entry": both parts must be bare names. False with a message.
bool ParseParm(const std::string& parm, std::string& user, std::string& entry,
               std::string& message);

// The users the system ships as data, not users of the site: "Sys" (in
// any case, as its folder is found) and the sample users "Form", "Demo",
// "Samp", "Model" and "Site". No page of theirs is served.
bool IsBuiltInUser(const std::string& user);

// Answers one request.
void HandleRequest(const TCgiRequest& request, TCgiResponse& response);

}  // namespace front
