#pragma once
// The import of a TAB or comma separated text file into a text record file,
// free of widgets. The run holds the record file's lock (kTextRecordSlot) from
// start to end; the new content is written to the file's ".tmp" file and
// renamed over it, so that a failed import leaves the file as it was and a
// reader sees the old or the new file. Texts and paths are Shift_JIS.
#include <functional>
#include <string>
#include <vector>

namespace tolvane {

// Fields of a source line that are read; later ones are ignored.
constexpr int kImportFields = 31;

struct TImportOptions {
    int kind = 0;               // file kind (Bunseki.h): "," for 1 and 3, TAB otherwise
    bool serial = false;        // "%4.4d" record key before the values
    bool append = false;        // keep the file's records; keys go on after its highest
    bool wholeFile = false;     // "全体": every line, else firstLine..lastLine (from 1)
    int firstLine = 2, lastLine = 99999;
    bool stripQuotes = false;   // StripQuotes on every field
    bool convertBreaks = false; // ConvBRLine on every line
    std::vector<int> arTensou;  // source column (from 1) of each value
    // Progress: the records written so far, then pending window messages;
    // `stop` is asked after every imported line.
    std::function<void(int records)> progress;
    std::function<void()> pump;
    std::function<bool()> stop;
};

// Imports `source` into the record file `target`. Each line in range is split
// into at most kImportFields fields; a record holds the serial key (when on)
// and the chosen fields joined by TAB, each through StoredValue (a field past
// the line's last is empty); a line whose chosen values are all empty is
// skipped. `count` := the records written; `stopped` tells a stop, after which
// the records written so far are kept. message := "インポート完了 :%d 件 (%s)"
// (count, target) or "処理中止 : %d 件". False with `message` ("Error Cannot
// Read :" + source, the lock's message, "Cannot Write : " + target, no
// column chosen) and the target unchanged.
bool ImportTextFile(const TImportOptions& options, const std::string& source,
                    const std::string& target, int& count, bool& stopped, std::string& message);

}  // namespace tolvane
