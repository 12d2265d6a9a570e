#pragma once
// The mail as it goes on the wire: header lines and the body in ISO-2022-JP,
// CR LF lines, 7-bit. Blind copies never appear in it (they are recipients of
// the envelope only).
#include <ctime>
#include <string>
#include <vector>

struct TMailHeader {
    std::string fromAddress;
    std::string fromName;            // Shift_JIS, sent as encoded words
    std::string subject;             // Shift_JIS, sent as encoded words
    std::string replyTo;             // no field when empty
    std::vector<std::string> to;     // no field when empty
    std::vector<std::string> cc;     // no field when empty
};

// The mailer name of the X-Mailer field.
constexpr const char* kMailerName = "VeskMail Ver1.0";

// The date of a Date field, local time with its offset:
// "Thu, 17 Dec 2026 11:31:22 +0900".
std::string MailDate(std::time_t when);

// The whole message: From (encoded name and address), To, Cc, Subject
// (encoded), Reply-To, Date, X-Mailer, MIME-Version, Content-Type
// "text/plain; charset=ISO-2022-JP" and Content-Transfer-Encoding "7bit",
// an empty line, then the Shift_JIS text converted to JIS, ending in CR LF.
std::string BuildMailMessage(const TMailHeader& header, const std::string& honbun, std::time_t when);
