/*
 * Builds one complete mail as a single string: header lines, an empty line, then the converted
 * body. BuildMailMessage appends the fields in a fixed order, taking the date from MailDate and
 * the folded To and Cc lines from AddressField. Addresses and Reply-To are copied in unchanged, so
 * they must hold no line breaks.
 */
#include "mailsender/MailMessage.h"

#include <cstdio>
#include <cstdlib>

#include "shared/core/jconvert.h"

namespace {

// "Name: a, b, c" with a fold (CR LF and a blank) before an address that
// would carry the line past 76 characters.
std::string AddressField(const std::string& name, const std::vector<std::string>& list) {
    std::string field = name + ": ";
    std::size_t lineLength = field.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& a = list[i];
        if (i > 0) {
            // The 2 is the ", " separator. After "To: " and a 40-character address the line is at
            // 44: 30 more gives 76 and stays, 31 gives 77 and folds.
            if (lineLength + 2 + a.size() > 76) {
                field += ",\r\n ";
                lineLength = 1;
            } else {
                field += ", ";
                lineLength += 2;
            }
        }
        field += a;
        lineLength += a.size();
    }
    return field + "\r\n";
}

}  // namespace

std::string MailDate(std::time_t when) {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&when, &t);
    // Minutes east of UTC. The sign is printed apart from the absolute values, so -30 gives
    // "-0030" although its hour part is 0.
    const long offset = t.tm_gmtoff / 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[t.tm_wday % 7],
                  t.tm_mday, months[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return buf;
}

std::string BuildMailMessage(const TMailHeader& header, const std::string& honbun, std::time_t when) {
    std::string m;
    // 6 is the length of "From: ", as 9 below is that of "Subject: ".
    m += "From: " + EncodeMimeHeader(header.fromName, 6) + " <" + header.fromAddress + ">\r\n";
    if (!header.to.empty()) m += AddressField("To", header.to);
    if (!header.cc.empty()) m += AddressField("Cc", header.cc);
    m += "Subject: " + EncodeMimeHeader(header.subject, 9) + "\r\n";
    if (!header.replyTo.empty()) m += "Reply-To: " + header.replyTo + "\r\n";
    m += "Date: " + MailDate(when) + "\r\n";
    m += std::string("X-Mailer: ") + kMailerName + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=ISO-2022-JP\r\n";
    m += "Content-Transfer-Encoding: 7bit\r\n";
    m += "\r\n";
    // Every text of the system is Shift_JIS: no guessing of its code.
    m += SjisToJis(honbun);
    // With an empty body the header's closing empty line already satisfies this.
    if (m.size() < 2 || m.compare(m.size() - 2, 2, "\r\n") != 0) m += "\r\n";
    return m;
}
