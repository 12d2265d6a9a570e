/*
 * Converts in both directions by way of UTF-8, the form that the encoding module and Qt share;
 * lengths are passed explicitly, so the Qt calls do not stop at a zero byte.
 */
#include "shared/gui/QtText.h"

#include "platform/encoding/Encoding.h"

QString ToQt(const std::string& cp932) {
    const std::string utf8 = enc::ToUtf8Lossy(cp932);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return enc::FromUtf8Lossy(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool FromQtStrict(const QString& text, std::string& out) {
    const QByteArray utf8 = text.toUtf8();
    return enc::FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), out);
}
