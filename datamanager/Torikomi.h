#pragma once
// The import of a TAB or comma separated text file into a text record file,
// free of widgets. The run holds the record file's lock (kTextRecordSlot) from
// start to end; the new content is written to the file's ".tmp" file and
// renamed over it, so that a failed import leaves the file as it was and a
// reader sees the old or the new file. Texts and paths are Shift_JIS.
#include <functional>
#include <string>
#include <string_view>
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

// The values one source line gives: the line (through ConvBRLine with
// convertBreaks) split at the kind's separator into at most kImportFields
// fields (StripQuotes on each with stripQuotes), then the chosen fields in
// order through StoredValue (a field past the line's last is empty). True
// when any value is not empty.
bool ImportLineValues(const TImportOptions& options, std::string line,
                      std::vector<std::string>& values);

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

// The writing half of the imports into a text record file: under the
// file's lock, `next` gives the values of each row in turn (1: a row, 0: a
// row out of range, skipped without progress, -1: the end); a row is
// written when a value is not empty, after the running key "%4.4d" when
// `serial`. Append mode, the progress, the stop and the messages as
// ImportTextFile.
bool WriteImportRecords(const TImportOptions& options, bool serial, const std::string& target,
                        const std::function<int(std::vector<std::string>& values)>& next,
                        int& count, bool& stopped, std::string& message);

// "インポート完了 :%d 件 (<shown>)", or "処理中止 : %d 件" after a stop.
void ImportDoneMessage(int count, bool stopped, const std::string& shown, std::string& message);

// The source of a text import read whole (text-file slot 1). False with
// "Error Cannot Read :" + source, or when no column is chosen.
bool ReadImportSource(const TImportOptions& options, const std::string& source, std::string& text,
                      std::vector<std::string_view>& lines, std::string& message);

}  // namespace tolvane
