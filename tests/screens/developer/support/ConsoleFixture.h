#pragma once

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/VexaDeveloper.h"
#include "tests/screens/developer/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace developertest {

// Every log line of the process since the last Clear.
class ConsoleLines
{
public:
    static ConsoleLines& Instance()
    {
        static ConsoleLines lines;
        return lines;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.clear();
    }
    QStringList Lines() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }
    int Count(const QString& line) const { return Lines().count(line); }

private:
    ConsoleLines() { LogHub::AddLogListener(&ConsoleLines::Listen); }
    static void Listen(const QString& text, bool)
    {
        ConsoleLines& self = Instance();
        std::lock_guard<std::mutex> hold(self.m_lock);
        self.m_lines.push_back(text);
    }
    mutable std::mutex m_lock;
    QStringList m_lines;
};

// A console whose questions a script answers, and an empty developer folder
// with its "Test" folder (the commands never make it themselves).
class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(vdeveloper::DeveloperFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(vdeveloper::DeveloperFolder() + QStringLiteral("/Test")));
        ConsoleLines::Instance().Clear();
        prompts = std::make_shared<ScriptedPrompts>();
        console = std::make_unique<VexaDeveloper>(nullptr, Outside());
        console->SetPrompts(prompts);
    }
    void TearDown() override { console.reset(); }

    virtual VexaDeveloper::OutsideCommands Outside() { return {}; }

    // Types the command at the console's prompt; the answers of the
    // command's own questions follow in the script.
    void Type(const QString& command)
    {
        prompts->texts.push_front(command);
        console->RunCommand();
    }
    static QString Dev(const QString& name) { return vdeveloper::DeveloperFolder() + QLatin1Char('/') + name; }
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QStringList Lines() { return ConsoleLines::Instance().Lines(); }

    std::shared_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<VexaDeveloper> console;
};

} // namespace developertest
