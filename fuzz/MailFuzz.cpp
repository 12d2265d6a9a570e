// The mail sender's parameter and message files, read and checked as a batch
// run does before it connects (no mail is sent).
// Parts: 0 the parameter file "m.prm", 1 the message file "m.txt", 2 the
// address list "list.txt".
#include <ctime>
#include <string>

#include "fuzz/FuzzInput.h"
#include "mailsender/Corvick.h"
#include "mailsender/MailMessage.h"
#include "mailsender/MailParm.h"
#include "shared/core/LogCommon.h"

// The message is built only when the parameter file was read, the body file it names was loaded
// and the check passed. The body lines go through the address list parser in either case.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 3);
    const std::string folder = kfuzz::Root() + "/Tmp";
    static const bool once = [] {
        kfuzz::Put(kfuzz::Home() + "/Setup.dat", "ROOT\t" + kfuzz::Root() + "\r\n");
        return true;
    }();
    (void)once;
    // The scratch folder's name differs from process to process, so an input writes $DIR for it:
    // "$DIR/list.txt" becomes the Tmp folder's path followed by "/list.txt".
    std::string parm = parts[0];
    for (std::size_t at = parm.find("$DIR"); at != std::string::npos; at = parm.find("$DIR", at))
        parm.replace(at, 4, folder);
    kfuzz::Put(folder + "/m.prm", parm);
    kfuzz::Put(folder + "/m.txt", parts[1]);
    kfuzz::Put(folder + "/list.txt", parts[2]);

    TCorvickOptions options;
    options.programDir = kfuzz::Home();
    {
        TCorvick corvick(options);
        corvick.ReadSystemSetup();
        // The order matters: the name of the message file comes from the parameters that
        // ReadSMTPParm has just filled, and && skips the second call when the first fails.
        if (corvick.ReadSMTPParm({folder, "m", ".txt", ".prm"}) &&
            corvick.GetSoushinFile(corvick.Parm()[kSmtpMsgFile])) {
            std::string message;
            if (corvick.CheckMailSoushin(message)) {
                TMailHeader header;
                header.fromAddress = corvick.Parm()[kSmtpFrom];
                header.fromName = corvick.Parm()[kSmtpFromName];
                header.replyTo = corvick.Parm()[kSmtpReplyTo];
                header.subject = corvick.Parm()[kSmtpSubject];
                SplitAddresses(corvick.Parm()[kSmtpTo], header.to, message);
                SplitAddresses(corvick.Parm()[kSmtpCc], header.cc, message);
                BuildMailMessage(header,
                                 MakeHonbun(BodyLines(corvick.Body()), corvick.Parm()[kSmtpAppend]), 0);
            }
        }
        // Outside the condition above, so a rejected parameter set still lets whatever body was
        // loaded reach GetListAddress.
        for (const std::string& line : corvick.Body()) {
            std::string id, address;
            GetListAddress(line, id, address);
        }
    }
    // Runs after the block has destroyed the sender object, and on each input, so no open log
    // carries over to the next one.
    CloseLog();
    return 0;
}
