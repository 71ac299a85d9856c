#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace vserialport {

// Bytes from a port as text: UTF-8 up to the first NUL byte.
inline QString PortBytesToText(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

inline std::string PortBytesToString(const QByteArray& bytes)
{
    return PortBytesToText(bytes).toStdString();
}

// A text's bytes up to its first NUL byte: what may go to a port.
inline QByteArray TextToPortBytes(const std::string& text)
{
    return QByteArray(text.c_str());
}

} // namespace vserialport
