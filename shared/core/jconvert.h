#pragma once
// Japanese code detection and conversion between ISO-2022-JP ("JIS"),
// EUC-JP and Shift_JIS, Base64, and the encoded words of mail headers.
//
// JIS text written here enters two-byte text with ESC $ B and returns to
// single-byte text with ESC ( B before every CR, LF or other single byte and
// at the end of the text, so every line and every converted text ends in
// ASCII. Half-width katakana become their full-width JIS X 0208 forms. A
// Shift_JIS or EUC-JP character without a JIS X 0208 code (the NEC special
// characters such as "①", the IBM extensions, the user area) and a byte that
// starts no character become "〓", and a line is logged.
#include <functional>
#include <string>

// Codes of DetectJCode and targets of ConvertJCode.
enum TJCode {
    kJcAscii = 0,     // nothing decisive found
    kJcBinary = 1,
    kJcJisNew = 2,    // two-byte sets entered with ESC $ B
    kJcJisOld = 3,    // two-byte sets entered with ESC $ @
    kJcEuc = 4,
    kJcSjis = 5,
    kJcEucOrSjis = 6, // undecided
};

// Guesses the code of the bytes: the first decisive sequence fixes the result
// (a byte below 0x08 or 0xFF among the first 512 bytes, the last byte left
// out, gives binary at once). The last byte is never taken as a lead byte.
int DetectJCode(const std::string& bytes);

// Converts to target 2 (JIS), 4 (EUC-JP) or 5 (Shift_JIS) from the detected
// code. ASCII, binary, undecided text, text already in the target code and
// any other target come back unchanged.
std::string ConvertJCode(const std::string& bytes, int target);

// Standard Base64 (RFC 2045 alphabet, "=" padding, no line breaks).
std::string EncodeBase64(const std::string& bytes);

std::string SjisToJis(const std::string& bytes);
std::string EucToJis(const std::string& bytes);
std::string JisToEuc(const std::string& bytes);
std::string JisToSjis(const std::string& bytes);
std::string EucToSjis(const std::string& bytes);
std::string SjisToEuc(const std::string& bytes);

// The pair arithmetic between Shift_JIS pairs and JIS X 0208 row and cell
// bytes (0x21-0x7E each). SjisToJisPair gives false for a pair that is no
// Shift_JIS pair or lies outside the rows of JIS X 0208 (1-8, 16-84);
// JisToSjisPair false for bytes outside 0x21-0x7E.
bool SjisToJisPair(unsigned char lead, unsigned char trail, unsigned char& j1, unsigned char& j2);
bool JisToSjisPair(unsigned char j1, unsigned char j2, unsigned char& lead, unsigned char& trail);

// The value of a mail header field as encoded words "=?ISO-2022-JP?B?...?=",
// the text converted to JIS and Base64-encoded. The value is taken as
// Shift_JIS, the program's own text (text detected as JIS or EUC-JP is read
// as such). Long values are split into several words, joined by CR LF and a
// blank, each word a complete JIS text ending in ASCII, so that no header
// line exceeds 76 characters; `used` is the length of what precedes the value
// on the first line ("Subject: " gives 9). An empty value gives an empty
// text.
std::string EncodeMimeHeader(const std::string& value, int used = 0);

// Where the lines of this unit go; the default writes them to standard error.
void SetJConvertLogSink(std::function<void(const std::string&)> sink);
