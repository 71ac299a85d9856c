#pragma once

#include "viewmodes/core/Components.h"
#include "viewmodes/core/IVexaMode.h"
#include "viewmodes/host/IVexaToolBar.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

class QWidget;

// Test modes, components and tool bars that write what is done to them into
// one journal, so a test can check the order of a whole switch.
namespace viewmodetest {

// The journal shared by everything below (and by the log-hub listeners the
// suites install). Lines look like "mode 15 Open 15" or "bar A SetOpaque 0".
// The studio logs from its worker threads too, so the journal is kept under a
// lock and read as a copy.
std::vector<std::string> Journal();
void ClearJournal();
void Note(const std::string& line);
// Lines of the journal that start with the prefix, in order.
std::vector<std::string> JournalLines(const std::string& prefix);

// A mode with the state flags of a real one (open, hidden, opened with
// session) and a settable leave answer.
class RecordingMode : public IVexaMode
{
public:
    explicit RecordingMode(int componentId);

    void Create() override;
    void Resize() override;
    void ChangeEvent(QEvent* event) override;
    void EnableButtons(bool enabled) override;
    void BeforeClose() override;
    void BeforeOpen() override;
    void AfterOpen() override;
    void Close(int viewId) override;
    void Open(int viewId, SharedTransmittedContainer data) override;
    void OpenWithSession(int viewId, SharedTransmittedContainer data) override;
    bool CanSwitchTo(int targetViewId) override;
    void Hide(int viewId) override;
    void Reshow(int viewId) override;
    bool IsOpened() const override { return m_opened; }
    bool IsHidden() const override { return m_hidden; }
    void SetOpaque(bool opaque) override;
    void SetAreaVisible(bool visible) override;
    void OnSessionOpened() override;
    void ShowOwnPage() override;
    std::shared_ptr<ISessionHandler> ScreenSession() const override { return session; }

    int componentId;
    // What the screen behind the mode holds.
    std::shared_ptr<ISessionHandler> session;
    bool canSwitch = true;
    // When set, answers the leave question instead of canSwitch (a screen
    // or presenter behind the mode).
    std::function<bool(int)> canSwitchHook;
    // Runs inside Open / OpenWithSession, after the journal line.
    std::function<void()> onOpen;
    // Runs inside BeforeClose, after the journal line.
    std::function<void()> onBeforeClose;
    SharedTransmittedContainer lastData;
    std::thread::id openThread;
    bool openedWithSession = false;

private:
    void Write(const std::string& what);

    bool m_opened = false;
    bool m_hidden = false;
};

// A component serving a fixed set of view-mode ids with one RecordingMode.
class TestComponent : public viewmode::IComponentImpl
{
public:
    TestComponent(ComponentCreationInfo info, int componentId, std::set<int> viewIds);
    IVexaMode* ModeForViewModeId(int viewId) const override;
    RecordingMode* Mode() const;

private:
    std::set<int> m_viewIds;
};

// Installs a component builder that adds one TestComponent per entry
// (component id, view-mode ids), in order.
struct ComponentEntry
{
    int componentId;
    std::set<int> viewIds;
};
void InstallTestComponents(std::vector<ComponentEntry> entries);

// A tool-bar node with an optional real widget.
class RecordingToolBar : public IVexaToolBar
{
public:
    RecordingToolBar(std::string name, QWidget* widget = nullptr);

    QWidget* GetWidget() const override { return m_widget; }
    std::shared_ptr<IVexaToolBar> GetChild(int) const override { return nullptr; }
    std::shared_ptr<IVexaToolBar> FindChild(int) const override { return nullptr; }
    QToolButton* GetButton(const std::string&) const override { return nullptr; }
    bool IsLocked() const override { return m_locked; }
    void SetLocked(bool locked) override { m_locked = locked; }
    void SetVisible(bool visible) override;
    void SetChildVisible(int index, bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetOpaque(bool opaque) override;
    void SetVisibleTree(bool visible) override;
    void SetAreaVisible(bool visible) override;
    void HideScrollBar() override;
    void ShowScrollBar() override;
    void FitWidth(int minimumWidth) override;

private:
    std::string m_name;
    QWidget* m_widget;
    bool m_locked = false;
};

} // namespace viewmodetest
