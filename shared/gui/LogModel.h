#pragma once
// The log window's lines, free of widgets: the plain write, the collapsing
// write of repeated lines, the suppression switch and the save.
#include <functional>
#include <string>
#include <vector>

class TLogModel {
public:
    // With `withStop` the suppression switch exists and starts on (nothing is
    // recorded until it is turned off); without it every line is recorded.
    explicit TLogModel(bool withStop);

    bool HasStop() const { return withStop_; }
    bool Stopped() const { return withStop_ && stopped_; }
    void SetStopped(bool on) { stopped_ = on; }

    // Appends "mm/dd hh:nn:ss " and the text as one line unless suppressed.
    void WriteLog(const std::string& text);
    // The collapsing write: a text equal (byte for byte) to the one before is
    // written as "  ●.....(Continue).....●" for its first two repeats and
    // then not at all; a different text is written and starts a new run. The
    // run advances while suppressed too.
    void SetupLog(const std::string& text);

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // Writes every line with CR LF to <root>/Log/Logfile.log, creating the
    // folder; the status text is "OK " or "ERR " followed by the path.
    bool Save(const std::string& root, std::string& status) const;

    // Called with every line added (the window shows it).
    std::function<void(const std::string& line)> onLine;

private:
    bool withStop_;
    bool stopped_;
    std::vector<std::string> lines_;
    std::string lastText_;
    int repeat_ = 0;
};
