#pragma once

// Helpers of fuzz targets whose reader takes a file or Qt text.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace velmorafuzz {

// The files of this process, removed when it ends.
struct InputFiles
{
    ~InputFiles()
    {
        for (const std::string& path : paths)
            std::remove(path.c_str());
    }
    std::set<std::string> paths;
};

// The input written to one file per process and name, replaced by every
// call; its path.
inline std::string WriteInputFile(const uint8_t* data, size_t size, const char* name)
{
    static InputFiles written;
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/velmora-fuzz-"
                             + std::to_string(::getpid()) + "-" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    written.paths.insert(path);
    return path;
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return size == 0 ? QByteArray() : QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(Bytes(data, size));
}

} // namespace velmorafuzz
