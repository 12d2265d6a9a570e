#pragma once
// The console log of the server programs, the bulletin-board programs and the
// mail sender: one log file per program, Shift_JIS lines
// "mm/dd hh:nn:ss " + text, CR LF. The time comes from Now() (DateTime.h), so a
// clock set with SetClock makes the lines exact.
//
// The log state is program-wide: OpenLog opens it, CloseLog closes it. Lines
// are buffered and reach the file at the latest on CloseLog. While the log is
// open, nothing holds the file locked: every write appends whole lines (one
// line, or the buffered block of whole lines) at the end of the file
// (O_APPEND), so the lines of programs that run at once interleave line by
// line, never inside a line. Only the emptying of a log that a run rewrites
// takes the file's lock, for that moment.
//
// The log writes what it is given: callers leave secret values (stored
// passwords) out of the texts they log.
#include <chrono>
#include <string>
#include <string_view>

// Opens the log file `path`: mode 1 empties an existing log, any other mode
// appends to it; a missing file is always created. Logging is off from the
// start of the call and turns on only on success. Emptying waits for a lock
// another program holds on the log: up to 200 attempts 5 ms apart (about a
// second in all, as the original's 10 attempts 100 ms apart); when the lock
// stays held, or the file cannot be opened, the result is false. True when
// the log is open. A log still open is closed first.
bool OpenLog(int mode, const std::string& path);

// Writes one line whether or not logging is on; nothing happens (and nothing
// is reported) when the log is not open or the write fails.
void WriteLogLine(std::string_view text);

// Writes one line only while logging is on: the log call of every routine.
void LogLine(std::string_view text);

// Writes one line only when the detail switch is on; nothing turns it on, so
// this writes nothing.
void LogDetail(std::string_view text);

// Writes out what is buffered, closes the log and turns logging off.
void CloseLog();

// True between a successful OpenLog and CloseLog.
bool IsLogOn();

// Attempts and sleep of OpenLog (defaults 200 and 5 ms); for tests.
void SetOpenLogRetry(int tries, std::chrono::milliseconds delay);
void GetOpenLogRetry(int& tries, std::chrono::milliseconds& delay);
