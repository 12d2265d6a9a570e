#include "shared/core/Journal.h"

#include "platform/fs/Fs.h"

namespace {

const char* const kCommit = "commit";

std::function<void(const std::string&)> gStop;
std::vector<std::string> gSetAside;  // for RemoveSetAside

void Stop(const std::string& point) {
    if (gStop) gStop(point);
}

// The journal's lines, without their ends, as files and the names their old
// data is set aside under; `complete` when the last one is the commit mark
// with its line end.
bool ReadJournal(const std::string& path, std::vector<TJournalFile>& files, std::vector<std::string>& asides,
                 bool& complete, std::string& message) {
    files.clear();
    asides.clear();
    complete = false;
    std::string data, err;
    if (!pfs::ReadFile(path, data, &err)) {
        message = "journal cannot be read: " + err;
        return false;
    }
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find('\n', start);
        if (end == std::string::npos) break;  // a line cut short: not complete
        std::string line = data.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == kCommit) {
            complete = start == data.size();
            break;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) continue;
        const std::size_t tab2 = line.find('\t', tab + 1);
        const std::size_t targetEnd = tab2 == std::string::npos ? line.size() : tab2;
        files.push_back({line.substr(0, tab), line.substr(tab + 1, targetEnd - tab - 1)});
        asides.push_back(tab2 == std::string::npos ? std::string() : line.substr(tab2 + 1));
    }
    return true;
}

bool Remove(const std::string& path, std::string& message) {
    std::string err;
    if (!pfs::Exists(path) || pfs::RemoveFile(path, &err)) return true;
    message = err;
    return false;
}

// The renames still to do, the scratch files removed, the journal ended.
// `setAside` (the writer): each replaced file's old data first gets its
// second name from `asides`, and those and the journal are left for
// RemoveSetAside. Else (recovery) what a stopped writer set aside and the
// journal are removed at once. Where a second name cannot be made, the
// rename or removal frees the file at once.
bool Complete(const std::string& path, const std::vector<TJournalFile>& files,
              const std::vector<std::string>& asides, bool setAside, std::string& message) {
    std::string err;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TJournalFile& f = files[i];
        if (f.target.empty() || !pfs::Exists(f.temp)) continue;  // renamed before
        if (setAside && !asides[i].empty() && pfs::Link(f.target, asides[i])) gSetAside.push_back(asides[i]);
        if (!pfs::Rename(f.temp, f.target, &err)) {
            message = "journal: " + err;
            return false;
        }
        Stop("renamed");
    }
    for (const TJournalFile& f : files)
        if (f.target.empty() && !Remove(f.temp, message)) return false;
    if (!setAside)
        for (const std::string& aside : asides)
            if (!aside.empty() && !Remove(aside, message)) return false;
    Stop("done");
    if (setAside) {
        const std::string done = pfs::TempNameOf(path);
        if (pfs::Rename(path, done)) {
            gSetAside.push_back(done);
            return true;
        }
    }
    return Remove(path, message);
}

bool Undo(const std::string& path, const std::vector<TJournalFile>& files, std::string& message) {
    for (const TJournalFile& f : files)
        if (!Remove(f.temp, message)) return false;
    return Remove(path, message);
}

}  // namespace

TJournal::TJournal(std::string path) : path_(std::move(path)) {}

TJournal::~TJournal() { Abort(); }

std::string TJournal::TempOf(const std::string& target) {
    const std::string dir = pfs::DirName(target);
    return pfs::Join(dir, "." + pfs::BaseName(target) + ".new");
}

bool TJournal::Begin(const std::vector<TJournalFile>& files, std::string& message) {
    Abort();
    std::string text, err;
    std::vector<std::string> asides;
    for (const TJournalFile& f : files) {
        asides.push_back(f.target.empty() ? std::string() : pfs::TempNameOf(f.target));
        text += f.temp + "\t" + f.target + (f.target.empty() ? "" : "\t" + asides.back()) + "\r\n";
    }
    // Not flushed to the disk: a journal lost with the system leaves only
    // temporary files, which the next change writes anew. The temporary
    // files are flushed once, by Commit, before the commit line.
    pfs::AtomicWriter w(false);
    if (!w.Open(path_, &err) || !w.Write(text) || !w.Commit(&err)) {
        message = "journal cannot be written: " + err;
        return false;
    }
    files_ = files;
    asides_ = asides;
    begun_ = true;
    Stop("begun");
    return true;
}

bool TJournal::Stage(const std::string& temp, const std::string& data, std::string& message) {
    std::string err;
    pfs::AtomicWriter w(false);
    if (!w.Open(temp, &err) || !w.Write(data) || !w.Commit(&err)) {
        message = "cannot write " + temp + ": " + err;
        return false;
    }
    Stop("staged");
    return true;
}

bool TJournal::Commit(std::string& message) {
    if (!begun_) {
        message = "journal not begun";
        return false;
    }
    std::vector<std::string> temps;
    for (const TJournalFile& f : files_) {
        if (f.target.empty()) continue;
        if (!pfs::IsFile(f.temp)) {
            message = "missing " + f.temp;
            Abort();
            return false;
        }
        temps.push_back(f.temp);
    }
    if (!pfs::SyncFiles(temps)) {
        message = "cannot flush the new files to the disk";
        Abort();
        return false;
    }
    pfs::File j;
    std::string err;
    const std::string mark = std::string(kCommit) + "\r\n";
    if (j.Open(path_, pfs::OpenMode::Append, &err) != pfs::OpenResult::Ok || !j.Write(mark) || !j.Sync()) {
        message = "journal cannot be marked: " + err;
        j.Close();
        Abort();
        return false;
    }
    j.Close();
    Stop("committed");
    begun_ = false;  // from here on the journal stays until it is carried out
    message.clear();
    Complete(path_, files_, asides_, true, message);
    return true;
}

void TJournal::Abort() {
    if (!begun_) return;
    begun_ = false;
    std::string message;
    Undo(path_, files_, message);
}

bool RecoverJournal(const std::string& path, std::string& note) {
    note.clear();
    if (!pfs::Exists(path)) return true;
    std::vector<TJournalFile> files;
    std::vector<std::string> asides;
    bool complete = false;
    if (!ReadJournal(path, files, asides, complete, note)) return false;
    if (complete) {
        if (!Complete(path, files, asides, false, note)) return false;
        note = "completed the interrupted change of " + path;
    } else {
        if (!Undo(path, files, note)) return false;
        note = "undid the interrupted change of " + path;
    }
    return true;
}

void RemoveSetAside() {
    if (gSetAside.empty()) return;
    Stop("set aside");
    for (const std::string& path : gSetAside) pfs::RemoveFile(path);
    gSetAside.clear();
}

void SetJournalStopHook(std::function<void(const std::string& point)> hook) { gStop = std::move(hook); }
