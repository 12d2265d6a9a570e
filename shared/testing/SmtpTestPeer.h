#pragma once
// Test helper: a real SMTP server on 127.0.0.1 (Debian's aiosmtpd with the
// recording handler KEL_SMTP_PEER, run by /usr/bin/python3), started on a free
// port and stopped by its process id. Tests read back what it received.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/process/Process.h"
#include "shared/testing/FreePort.h"
#include "shared/testing/PeerProcess.h"
#include "shared/testing/TempDir.h"

namespace kel {

class SmtpTestPeer {
public:
    struct Mail {
        std::string from;
        std::vector<std::string> rcpt;
        int peer = 0;              // client port: one connection, one port
        std::string helo;
        std::string hdrFrom;       // decoded header fields, as Shift_JIS
        std::string hdrSubject;
        std::string data;          // the DATA bytes as received
    };

    SmtpTestPeer() = default;
    SmtpTestPeer(const SmtpTestPeer&) = delete;
    SmtpTestPeer& operator=(const SmtpTestPeer&) = delete;
    ~SmtpTestPeer() { Stop(); }

    // Starts the server and waits (at most 15 s) until it listens.
    bool Start(std::string& err) {
        if (!pproc::Spawn({"/usr/bin/python3", KEL_SMTP_PEER, dir_.path()}, {}, &proc_, &err)) return false;
        std::string text;
        if (!WaitForPeer(proc_, dir_ / "port", "SMTP peer", text, err)) return false;
        port_ = std::stoi(text);
        return true;
    }

    void Stop() { StopPeer(proc_); }

    int Port() const { return port_; }
    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }

    // Every mail received so far, in order.
    std::vector<Mail> Mails() const {
        std::vector<Mail> mails;
        for (int n = 1;; ++n) {
            char stem[16];
            std::snprintf(stem, sizeof stem, "%04d", n);
            const std::string info = ReadBytes(dir_ / (std::string(stem) + ".txt"));
            if (info.empty()) break;
            Mail m;
            m.data = ReadBytes(dir_ / (std::string(stem) + ".eml"));
            std::size_t pos = 0;
            while (pos < info.size()) {
                std::size_t end = info.find('\n', pos);
                if (end == std::string::npos) end = info.size();
                const std::string line = info.substr(pos, end - pos);
                pos = end + 1;
                const std::size_t tab = line.find('\t');
                if (tab == std::string::npos) continue;
                const std::string key = line.substr(0, tab);
                const std::string value = line.substr(tab + 1);
                if (key == "from") m.from = value;
                else if (key == "rcpt") m.rcpt.push_back(value);
                else if (key == "peer") m.peer = std::stoi(value);
                else if (key == "helo") m.helo = value;
                else if (key == "hdr-from") m.hdrFrom = enc::FromUtf8Lossy(value);
                else if (key == "hdr-subject") m.hdrSubject = enc::FromUtf8Lossy(value);
            }
            mails.push_back(std::move(m));
        }
        return mails;
    }

private:
    TempDir dir_;
    pproc::Process proc_;
    int port_ = 0;
};

}  // namespace kel
