#pragma once
// The forbidden-tag filter: before a text is written into the page, every tag
// the entry does not allow is escaped. The entry chooses a level from 1 to 5
// (default 4):
//   1 allows P only;
//   2 adds B, BIG, BLINK, BR, EM, I, SMALL, STRONG;
//   3 adds A, CENTER, DD, DIV, DL, DT, FONT, H1-H6, HR, LI, OL, PRE, TABLE,
//     TBODY, TD, TH, TR, U, UL;
//   4 adds FORM, IMG, INPUT, S, SCRIPT, SELECT, STYLE, TEXTAREA (every tag of
//     the table; only tags outside it are escaped);
//   5 passes the text unchanged.
// The tag written "Br" (exactly so) is always allowed. An escaped tag becomes
// "&LT;", its text and "&GT;".
#include <string>

namespace quillet {

// The level of a tag name (upper case, without "/"): its table level, 5 when
// it is not in the table.
int KinshiTagLevel(const std::string& upperName);

// result := the text with every tag above `level` escaped (the designer's
// own texts).
void FilterKinshiTag(int level, const std::string& text, std::string& result);
std::string FilterKinshiTag(int level, const std::string& text);

// The filter for text that comes from records, requests or the environment.
// On top of the level rule, whatever the level (5 included), a tag is escaped
// when
//   - its name is SCRIPT or STYLE (opening or closing),
//   - it has an attribute whose name begins with "on" (any case),
//   - an attribute value, after decoding character references and dropping
//     control bytes and blanks, holds "javascript:" or "vbscript:" (any case),
//   - it has an href whose scheme is not http, https, ftp or mailto (a
//     reference without a scheme is kept),
//   - its quotes are unbalanced (so a quoted ">" cannot end it early).
// A "<" that starts no complete tag becomes "&LT;".
void FilterKinshiTagStrict(int level, const std::string& text, std::string& result);
std::string FilterKinshiTagStrict(int level, const std::string& text);

// out := "<" + tag text when the tag is allowed at `level` (true), "&LT;" +
// tag text when not (false). The tag text is the name (with a leading "/"
// for a closing tag), compared in upper case.
bool JudgeKinshiTag(int level, const std::string& tagText, std::string& out);

// 1-based position of `sub` in `text`, both compared in upper case (ASCII
// letters); 0 when absent.
int PosUpper(const std::string& sub, const std::string& text);

// result := the text with the marker replaced by CR: every exact-case
// occurrence, and any other-case occurrence standing before the last
// exact-case one. Unchanged when the marker does not occur in its exact case.
void ReplaceToCR(const std::string& marker, const std::string& text, std::string& result);

// The text with "&", "<", ">", double and single quotes written as character
// references: for environment values written into the page.
std::string EscapeHtml(const std::string& text);

}  // namespace quillet
