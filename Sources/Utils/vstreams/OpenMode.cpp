#include "Sources/Utils/vstreams/OpenMode.h"

namespace vstreams {

QIODevice::OpenMode ToQtOpenMode(int mode)
{
    QIODevice::OpenMode result = QIODevice::NotOpen;
    if (mode & OpenMode::Read)
        result |= QIODevice::ReadOnly;
    if (mode & OpenMode::Write)
        result |= QIODevice::WriteOnly;
    if (mode & OpenMode::Text)
        result |= QIODevice::Text;
    if (mode & OpenMode::Truncate)
        result |= QIODevice::Truncate;
    if (mode & OpenMode::Append)
        result |= QIODevice::Append;
    return result;
}

int FromQtOpenMode(QIODevice::OpenMode mode)
{
    int result = 0;
    if (mode & QIODevice::ReadOnly)
        result |= OpenMode::Read;
    if (mode & QIODevice::WriteOnly)
        result |= OpenMode::Write;
    if (mode & QIODevice::Text)
        result |= OpenMode::Text;
    if (mode & QIODevice::Truncate)
        result |= OpenMode::Truncate;
    if (mode & QIODevice::Append)
        result |= OpenMode::Append;
    return result;
}

std::ios_base::openmode ToStdOpenMode(int mode)
{
    std::ios_base::openmode result{};
    if (mode == 0)
        return result;
    if (mode & OpenMode::Read)
        result |= std::ios_base::in;
    if (mode & OpenMode::Write)
        result |= std::ios_base::out;
    if (!(mode & OpenMode::Text))
        result |= std::ios_base::binary;
    if (mode & OpenMode::Truncate)
        result |= std::ios_base::trunc;
    else if (mode & OpenMode::Append)
        result |= std::ios_base::app;
    else if ((mode & OpenMode::Write) && !(mode & OpenMode::Read))
        result |= std::ios_base::trunc;
    return result;
}

} // namespace vstreams
