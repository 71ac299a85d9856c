#pragma once

#include "formats/session/strategies/SessionScreens.h"

#include <QStringList>

#include <memory>
#include <mutex>

// Screens that answer as a test sets them and record what the strategies
// asked; installed for one test.
class RecordingScreens : public sessionstrategy::ISessionScreens
{
public:
    bool GetScanKind(int& kind) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        kind = scanKind;
        return hasChooser;
    }
    bool SetScanKind(int kind) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (hasChooser)
            scanKind = kind;
        return hasChooser;
    }
    void SetTurntableChoice(const QString& choice) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        turntableChoice = choice;
    }
    bool EnsureFolder(sessionstrategy::SessionFolder folder) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensured << sessionstrategy::FolderPath(folder);
        return foldersUsable;
    }
    void ShowCantAccessPath(const QString& folder) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        messages << folder;
    }

    bool hasChooser = true;
    int scanKind = 0;
    QString turntableChoice;
    bool foldersUsable = true;
    QStringList ensured;
    QStringList messages;

private:
    std::mutex m_mutex;
};

struct ScopedScreens
{
    ScopedScreens() : screens(std::make_shared<RecordingScreens>())
    {
        sessionstrategy::InstallSessionScreens(screens);
    }
    ~ScopedScreens() { sessionstrategy::InstallSessionScreens(nullptr); }
    RecordingScreens* operator->() const { return screens.get(); }

    std::shared_ptr<RecordingScreens> screens;
};
