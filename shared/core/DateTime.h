#pragma once
// Dates and times as the system keeps them: a TDateTime is a day count from
// 1899-12-30 with the time of day as the fraction, in local time.
#include <ctime>
#include <functional>
#include <string>

using TDateTime = double;

// ---- The clock ---------------------------------------------------------------
// Every "now" of the system comes from here, so tests can fix it.
TDateTime Now();
TDateTime Date();  // today, time 0:00
// A number that changes when the second of Now() changes, read far more
// cheaply than Now() (for stamps made once a second; it may lag the second
// by a few milliseconds). Only equality between two readings means anything.
long long SecondTick();
// Replaces the clock (nullptr restores the system clock).
void SetClock(std::function<TDateTime()> clock);

// ---- Building and taking apart -----------------------------------------------
// False when a field is out of range.
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);  // 0 when invalid
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
// DecodeDate and DecodeTime in one.
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime dt);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Local time <-> TDateTime.
TDateTime UnixToDateTime(std::time_t t, long nsec = 0);
std::time_t DateTimeToUnix(TDateTime dt);

// ---- Text --------------------------------------------------------------------
// Tokens (letters without regard to case): yyyy, yy, mm, m (month), dd, d,
// hh, nn (minutes), ss, aaa (the Japanese short weekday "日".."土"); text in
// '...' or "..." is copied without its quotes; every other character is
// copied (double-byte characters whole).
std::string FormatDateTime(const std::string& format, TDateTime dt);
// The short date format "yyyy/mm/dd", the long time format "hh:nn:ss".
std::string DateToStr(TDateTime dt);
std::string TimeToStr(TDateTime dt);
std::string DateTimeToStr(TDateTime dt);  // date, and " hh:nn:ss" when there is a time

// Parses y/m/d with an optional h:nn[:ss] after blanks; surrounding blanks
// are allowed. A one- or two-digit year lies in the hundred years that start
// fifty years before the current year. False on anything else.
bool TryStrToDateTime(const std::string& text, TDateTime& out);
bool TryStrToDate(const std::string& text, TDateTime& out);   // date only
bool TryStrToTime(const std::string& text, TDateTime& out);   // h:nn[:ss] only
// The two-digit year rule on its own: 0..99 -> a full year.
int ExpandTwoDigitYear(int yy);
