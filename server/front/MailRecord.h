#pragma once
// The mail of a registered record: written as the mail sender Corvick's
// parameter and message files in <ROOT>/Tmp and sent by Corvick, started
// from the Home folder. The SMTP server and the sender come from the
// server's settings ("Setup.dat": "SMTP" the server, "host" or
// "host:port"; "MAILFROM" the sender's address; "MAILNAME" the sender's
// name, "Kelvodra" when missing); the recipient from the entry (the mail
// button's parameter).
#include <string>

#include "server/front/EntryInfo.h"
#include "server/front/ServerSettings.h"

namespace front {

// How long Corvick may run (milliseconds); it ends itself after 30 s.
constexpr int kMailWaitMs = 40000;

// Sends record `line` of `info` to `to` with `subject`: one body line per
// record field ("<name>: <value>", the value's "<BR>" as line breaks).
// False with a message when the settings name no server or sender, `to` is
// no plain address, Corvick cannot run, or its log does not tell of a mail
// sent.
bool MailRecord(const TServerSettings& settings, const TEntryInfo& info, const std::string& to,
                const std::string& subject, const std::string& line, std::string& message);

}  // namespace front
