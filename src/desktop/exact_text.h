#pragma once

#include <QString>
#include <QStringDecoder>
#include <string_view>

// UTF-8 text as a QString with every character kept: QString::fromStdString
// drops a leading U+FEFF, taking it for a byte order mark, and a field text
// or a file name may begin with one.
inline QString ExactText(std::string_view utf8) {
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}
