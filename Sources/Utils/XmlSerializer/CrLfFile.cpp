#include "Sources/Utils/XmlSerializer/CrLfFile.h"

#include <QByteArray>

namespace vxml {

qint64 CrLfFile::writeData(const char* data, qint64 length)
{
    QByteArray translated;
    translated.reserve(static_cast<int>(length + length / 16 + 2));
    for (qint64 i = 0; i < length; ++i) {
        if (data[i] == '\n')
            translated.append('\r');
        translated.append(data[i]);
    }
    const qint64 written = QFile::writeData(translated.constData(), translated.size());
    if (written != translated.size())
        return -1; // a part-written line cannot be mapped back to the caller's bytes
    return length;
}

} // namespace vxml
