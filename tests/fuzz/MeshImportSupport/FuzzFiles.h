#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// The mesh loaders read files: each fuzz input is written into one private
// folder per process and read from there.
namespace fuzzfiles {

// Made at first use and removed with its content when the process exits.
// The path is never destroyed, so the exit handler can still read it.
inline const std::string& Folder()
{
    static const std::string* folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/velmora-fuzz-XXXXXX";
        const char* made = ::mkdtemp(&pattern[0]);
        if (made == nullptr)
            std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return new std::string(made);
    }();
    return *folder;
}

inline std::string Write(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = Folder() + "/" + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

inline std::string Write(const std::string& name, const std::string& text)
{
    return Write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace fuzzfiles
