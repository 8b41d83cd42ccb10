/*
 * Converts engine bytes to widget text and back. Windows-1252 bytes go through UTF-8 first, and
 * all other input is read as UTF-8.
 */
#include "base/qtext.h"

QString FromBytes(std::string_view bytes, qvbase::TextEncoding encoding)
{
    if (encoding == qvbase::TextEncoding::Windows1252) {
        std::string utf8;
        qvbase::Windows1252ToUtf8(bytes, utf8);
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text)
{
    return text.toUtf8().toStdString();
}
