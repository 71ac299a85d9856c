#pragma once

#include "tests/support/TempDir.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace meshtest {

// Switches the C library's LC_NUMERIC to German (decimal comma) while it
// lives. Machines often carry no compiled German locale, so it is compiled
// into a temporary folder from the system's locale sources when needed.
// IsActive() tells whether printf now writes "1,5" for 1.5.
class GermanNumericLocale
{
public:
    GermanNumericLocale()
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = current != nullptr ? current : "C";
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
            m_folder = std::make_unique<velmoratest::TempDir>();
            const std::string command =
                "localedef -i de_DE -f UTF-8 '" + m_folder->File("de_DE.UTF-8") + "' >/dev/null 2>&1";
            // localedef may report warnings through its exit code and still
            // produce the locale, so success is judged by setlocale below.
            [[maybe_unused]] const int status = std::system(command.c_str());
            ::setenv("LOCPATH", m_folder->Path().c_str(), 1);
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        }
        char text[16];
        std::snprintf(text, sizeof(text), "%.1f", 1.5);
        m_active = std::strcmp(text, "1,5") == 0;
    }

    ~GermanNumericLocale()
    {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        if (m_folder)
            ::unsetenv("LOCPATH");
    }

    GermanNumericLocale(const GermanNumericLocale&) = delete;
    GermanNumericLocale& operator=(const GermanNumericLocale&) = delete;

    bool IsActive() const { return m_active; }

private:
    std::string m_previous;
    std::unique_ptr<velmoratest::TempDir> m_folder;
    bool m_active = false;
};

inline std::string ReadFile(const std::string& path)
{
    std::string content;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return content;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        content.append(buffer, got);
    std::fclose(file);
    return content;
}

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

} // namespace meshtest
