/*
 * Collects the log lines with their time stamps, shortens repeated ones and saves them all to a
 * file. SetupLog goes through WriteLog, so stopping the log silences both.
 */
#include "shared/gui/LogModel.h"

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"

TLogModel::TLogModel(bool withStop) : withStop_(withStop), stopped_(withStop) {}

void TLogModel::WriteLog(const std::string& text) {
    if (Stopped()) return;
    lines_.push_back(FormatDateTime("mm/dd hh:nn:ss ", Now()) + text);
    if (onLine) onLine(lines_.back());
}

// The same text five times in a row gives the text, two "Continue" lines and then nothing. Repeats
// are counted even while the log is stopped.
void TLogModel::SetupLog(const std::string& text) {
    if (text != lastText_) {
        lastText_ = text;
        repeat_ = 0;
        WriteLog(text);
        return;
    }
    ++repeat_;
    if (repeat_ >= 3) return;
    WriteLog("  ●.....(Continue).....●");
}

bool TLogModel::Save(const std::string& root, std::string& status) const {
    if (root.empty()) {
        status = "ERR Log/Logfile.log (システムルートが未設定です)";
        return false;
    }
    const std::string dir = pfs::Join(root, "Log");
    const std::string path = pfs::Join(dir, "Logfile.log");
    std::string data;
    for (const std::string& l : lines_) data += l + "\r\n";
    std::string err;
    // The file is written only if the folder could be made.
    const bool ok = pfs::MakeDirs(dir, &err) && pfs::WriteFileAtomic(path, data, &err);
    status = (ok ? "OK " : "ERR ") + path;
    return ok;
}
