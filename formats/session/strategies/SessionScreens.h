#pragma once

#include <QString>

#include <memory>

// The screens the session strategies consult: the scan and turntable
// choosers, the data-folder checks and the "#CantAccessPath" message. The
// program installs them at start-up; the strategies run on the session
// worker, so every operation may be called from any thread.
namespace sessionstrategy {

enum class SessionFolder
{
    Scans,
    HeadScans,
    FullBody,
    TurntableScans,
    ImportedModels,
    View3D,
};

// The folder's path as the data folders give it now.
QString FolderPath(SessionFolder folder);

class ISessionScreens
{
public:
    virtual ~ISessionScreens() = default;
    // The scan chooser's scan kind (1 head, 2 full body, 3 object); false
    // when the chooser screen has never been created.
    virtual bool GetScanKind(int& kind) = 0;
    // False when the chooser screen has never been created.
    virtual bool SetScanKind(int kind) = 0;
    virtual void SetTurntableChoice(const QString& choice) = 0;
    // Makes the folder; may ask the operator for other data folders until
    // it can be made or the operator gives up (false).
    virtual bool EnsureFolder(SessionFolder folder) = 0;
    // "#CantAccessPath" with the folder.
    virtual void ShowCantAccessPath(const QString& folder) = 0;
};

// What runs before the program installs its screens (and in tools without
// screens): no choosers, folders made without asking, the message logged.
class HeadlessSessionScreens : public ISessionScreens
{
public:
    bool GetScanKind(int& kind) override;
    bool SetScanKind(int kind) override;
    void SetTurntableChoice(const QString& choice) override;
    bool EnsureFolder(SessionFolder folder) override;
    void ShowCantAccessPath(const QString& folder) override;
};

// An empty pointer puts the headless screens back.
void InstallSessionScreens(std::shared_ptr<ISessionScreens> screens);
std::shared_ptr<ISessionScreens> GetSessionScreens();

} // namespace sessionstrategy
