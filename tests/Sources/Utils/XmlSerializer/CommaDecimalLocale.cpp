/*
 * The constructor tries installed locales by name and falls back to one compiled with localedef,
 * which setlocale finds through LOCPATH. The locale and the environment belong to the whole
 * process, so objects of this class must not overlap.
 */
#include "tests/Sources/Utils/XmlSerializer/CommaDecimalLocale.h"

#include <QDir>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmoratest {

CommaDecimalLocale::CommaDecimalLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "ru_RU.UTF-8", "fr_FR.UTF-8"}) {
        if (TrySet(name))
            return;
    }
    // Not installed: compile de_DE from the glibc sources, when present.
    QTemporaryDir folder(QDir::tempPath() + "/velmora-locale-XXXXXX");
    // The folder has to outlast this local object; its path is kept, and the destructor removes
    // it.
    folder.setAutoRemove(false);
    m_compiledFolder = folder.path().toStdString();
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + m_compiledFolder + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
        setenv("LOCPATH", m_compiledFolder.c_str(), 1);
        TrySet("de_DE.UTF-8");
    }
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    // Goes back to "C", not to the locale that was set before the object existed.
    std::setlocale(LC_NUMERIC, "C");
    if (!m_compiledFolder.empty()) {
        unsetenv("LOCPATH");
        QDir(QString::fromStdString(m_compiledFolder)).removeRecursively();
    }
}

bool CommaDecimalLocale::TrySet(const char* name)
{
    if (!std::setlocale(LC_NUMERIC, name))
        return false;
    char text[16];
    // A successful setlocale does not prove that the separator is a comma, so 0.5 is printed and
    // has to read "0,5".
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    m_active = std::strcmp(text, "0,5") == 0;
    if (!m_active)
        std::setlocale(LC_NUMERIC, "C");
    return m_active;
}

} // namespace velmoratest
