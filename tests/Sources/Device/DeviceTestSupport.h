#pragma once

#include "Sources/Device/DevicesConfig.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/support/TempDir.h"

#include <QString>

#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace velmoratest {

// Makes a fresh folder the working folder, with "devicesConfig.xml" holding
// the given text (none for an empty text), and has the process's device
// configuration read from it. The old working folder comes back at the end.
class ConfigFolder
{
public:
    explicit ConfigFolder(const std::string& configText)
    {
        char old[4096];
        if (getcwd(old, sizeof old))
            m_oldFolder = old;
        if (chdir(m_dir.Path().c_str()) != 0)
            return;
        if (!configText.empty())
            std::ofstream("devicesConfig.xml") << configText;
        ReloadDevicesConfig();
    }
    ~ConfigFolder()
    {
        if (!m_oldFolder.empty() && chdir(m_oldFolder.c_str()) == 0)
            ReloadDevicesConfig();
    }
    std::string File(const std::string& name) const { return m_dir.File(name); }

private:
    TempDir m_dir;
    std::string m_oldFolder;
};

// Keeps every log line from its creation on (the hub cannot drop
// listeners, so one recorder lives for the whole run).
class LogLines
{
public:
    static LogLines& Instance()
    {
        static LogLines* lines = [] {
            auto* made = new LogLines;
            LogHub::AddLogListener(&LogLines::Listen);
            return made;
        }();
        return *lines;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }
    bool Contains(const QString& part) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const QString& line : m_lines) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

private:
    static void Listen(const QString& text, bool) { Instance().Add(text); }
    void Add(const QString& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(text);
    }
    mutable std::mutex m_mutex;
    std::vector<QString> m_lines;
};

} // namespace velmoratest
