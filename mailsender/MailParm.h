#pragma once
// The mail sender's files and texts: the parameter file (`arSMTP`), the
// message file, the body as it is sent, the address list and the recipient
// values. Texts are Shift_JIS.
#include <array>
#include <string>
#include <vector>

// arSMTP: the 19 values of the parameter file, index 0 to 18.
constexpr int kSMTPParmCount = 19;
using TSMTPParm = std::array<std::string, kSMTPParmCount>;

// The indices the mail sender uses; the others are stored and not used.
enum TSMTPParmIndex {
    kSmtpUserId = 1,     // the EHLO/HELO name (required)
    kSmtpBcc = 2,        // one address or addresses joined by ","
    kSmtpHost = 3,       // the SMTP server, "name" or "name:port" (required)
    kSmtpList = 4,       // the address-list file
    kSmtpFrom = 5,       // the sender's address (required)
    kSmtpFromName = 6,   // the sender's name (required)
    kSmtpCc = 7,
    kSmtpTo = 8,         // addresses, or the address-list file
    kSmtpAppend = 9,     // text added to the body after a line break
    kSmtpMsgFile = 10,   // the message file
    kSmtpReplyTo = 14,
    kSmtpSubject = 15,
};

// One line of the parameter file: the index in decimal, a TAB, the value (the
// rest of the line, further TABs included). False for a line whose part before
// the first TAB is no integer from 0 to 18 (or that has no TAB).
bool ParseParmLine(const std::string& line, int& index, std::string& value);

// The text without blanks and control characters (bytes up to 0x20) at both
// ends; a full-width space is kept.
std::string TrimBlanks(const std::string& text);

// The body lines of the message file: every line trimmed, empty lines
// dropped.
std::vector<std::string> BodyLines(const std::vector<std::string>& fileLines);

// The text that is sent: the body lines joined by CR LF, CR LF and the
// appended text; then every TAB becomes CR LF, "&LT;" becomes "<" and "&GT;"
// becomes ">" (as written, upper case), and "<BR>", "<Br>", "<br>" and "<bR>"
// become CR LF.
std::string MakeHonbun(const std::vector<std::string>& bodyLines, const std::string& append);

// One line of an address list (TAB-separated fields): the address is the first
// field that holds "@" after its first character, trimmed; the ID is the field
// before it (empty when there is none). False for a line without an address
// and for one whose field right after the address is exactly "on".
bool GetListAddress(const std::string& line, std::string& id, std::string& address);

// A recipient value: one address or several joined by ","; each piece trimmed
// and empty pieces skipped. False, with a message naming the piece, when a
// piece is no plain mail address; `list` then holds nothing.
bool SplitAddresses(const std::string& value, std::vector<std::string>& list, std::string& message);

// True when the text holds CR, LF or NUL (which would break a header line or
// an SMTP command).
bool HasLineBreak(const std::string& text);
