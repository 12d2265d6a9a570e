#pragma once
// The one crossing between the programs' Shift_JIS (CP932) text and Qt's
// QString. Every text that enters or leaves a widget goes through here.
#include <QString>
#include <string>

// CP932 -> QString. Bytes that are not CP932 show as "\xNN".
QString ToQt(const std::string& cp932);
// QString -> CP932. A character without a CP932 form becomes "?".
std::string FromQt(const QString& text);
// QString -> CP932; false (and `out` empty) when a character has no CP932 form.
bool FromQtStrict(const QString& text, std::string& out);
