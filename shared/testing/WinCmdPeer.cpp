// The window-command peer of tests: a program that takes window commands
// under a title, the way a desktop program's main window does.
//   WinCmdPeer <folder> <title> [<reply title> <reply text>]
// Every text it receives is appended to <folder>/got as one line; with a
// reply it sends the reply text to the reply title from inside its handling
// of each message, as the programs answer the guide. It writes <folder>/ready
// once it takes messages and runs until it is stopped by a signal. Arguments
// are UTF-8; titles and texts travel as Shift_JIS.
#include <poll.h>

#include <cstdio>
#include <string>

#include "platform/encoding/Encoding.h"
#include "platform/wincmd/WinCmd.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: WinCmdPeer folder title [reply-title reply-text]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::string title, replyTitle, replyText;
    if (!enc::FromUtf8(argv[2], title) ||
        (argc == 5 && (!enc::FromUtf8(argv[3], replyTitle) || !enc::FromUtf8(argv[4], replyText)))) {
        std::fprintf(stderr, "WinCmdPeer: a text has no Shift_JIS form\n");
        return 2;
    }
    wincmd::TWinCmdReceiver receiver;
    std::string err;
    const bool opened = receiver.Open(
        title,
        [&](const std::string& data) {
            if (FILE* f = std::fopen((folder + "/got").c_str(), "ab")) {
                const std::string text = wincmd::CopyDataText(data) + "\n";
                std::fwrite(text.data(), 1, text.size(), f);
                std::fclose(f);
            }
            std::string sendErr;
            if (!replyTitle.empty() && !wincmd::SendCommandText(replyTitle, replyText, sendErr))
                std::fprintf(stderr, "WinCmdPeer: %s\n", sendErr.c_str());
        },
        err);
    if (!opened) {
        std::fprintf(stderr, "WinCmdPeer: %s\n", err.c_str());
        return 1;
    }
    if (FILE* f = std::fopen((folder + "/ready").c_str(), "wb")) {
        std::fputs("1", f);
        std::fclose(f);
    }
    for (;;) {
        pollfd p{receiver.Fd(), POLLIN, 0};
        if (poll(&p, 1, -1) > 0) receiver.ProcessPending();
    }
}
