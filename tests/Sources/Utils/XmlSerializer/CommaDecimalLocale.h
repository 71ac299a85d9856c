#pragma once

#include <string>

namespace velmoratest {

// Switches LC_NUMERIC to a locale whose decimal separator is a comma (German)
// for the object's life, so tests can show that number texts ignore the
// process locale. When no such locale is installed it is compiled with
// localedef into a temporary folder. Active() tells whether it worked.
class CommaDecimalLocale
{
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool Active() const { return m_active; }

private:
    bool TrySet(const char* name);

    bool m_active = false;
    std::string m_compiledFolder;
};

} // namespace velmoratest
