#include "tests/viewmodes/support/RecordingMode.h"

#include <mutex>
#include <utility>

namespace viewmodetest {

namespace {

std::mutex g_journalLock;

std::vector<std::string>& Lines()
{
    static std::vector<std::string> journal;
    return journal;
}

} // namespace

std::vector<std::string> Journal()
{
    std::lock_guard<std::mutex> hold(g_journalLock);
    return Lines();
}

void ClearJournal()
{
    std::lock_guard<std::mutex> hold(g_journalLock);
    Lines().clear();
}

void Note(const std::string& line)
{
    std::lock_guard<std::mutex> hold(g_journalLock);
    Lines().push_back(line);
}

std::vector<std::string> JournalLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const auto& line : Journal())
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

RecordingMode::RecordingMode(int id)
    : componentId(id)
{
}

void RecordingMode::Write(const std::string& what)
{
    Note("mode " + std::to_string(componentId) + " " + what);
}

void RecordingMode::Create() { Write("Create"); }
void RecordingMode::Resize() { Write("Resize"); }
void RecordingMode::ChangeEvent(QEvent*) { Write("ChangeEvent"); }
void RecordingMode::EnableButtons(bool enabled) { Write("EnableButtons " + std::to_string(enabled)); }

void RecordingMode::BeforeClose()
{
    Write("BeforeClose");
    if (onBeforeClose)
        onBeforeClose();
}

void RecordingMode::BeforeOpen() { Write("BeforeOpen"); }
void RecordingMode::AfterOpen() { Write("AfterOpen"); }

void RecordingMode::Close(int viewId)
{
    Write("Close " + std::to_string(viewId));
    m_opened = m_hidden = openedWithSession = false;
}

void RecordingMode::Open(int viewId, SharedTransmittedContainer data)
{
    Write("Open " + std::to_string(viewId));
    lastData = std::move(data);
    openThread = std::this_thread::get_id();
    m_opened = true;
    m_hidden = false;
    if (onOpen)
        onOpen();
}

void RecordingMode::OpenWithSession(int viewId, SharedTransmittedContainer data)
{
    Write("OpenWithSession " + std::to_string(viewId));
    lastData = std::move(data);
    openThread = std::this_thread::get_id();
    m_opened = openedWithSession = true;
    m_hidden = false;
    if (onOpen)
        onOpen();
}

bool RecordingMode::CanSwitchTo(int targetViewId)
{
    Write("CanSwitchTo " + std::to_string(targetViewId));
    return canSwitchHook ? canSwitchHook(targetViewId) : canSwitch;
}

void RecordingMode::Hide(int viewId)
{
    Write("Hide " + std::to_string(viewId));
    m_hidden = true;
}

void RecordingMode::Reshow(int viewId)
{
    Write("Reshow " + std::to_string(viewId));
    m_hidden = false;
}

void RecordingMode::SetOpaque(bool opaque) { Write("SetOpaque " + std::to_string(opaque)); }
void RecordingMode::SetAreaVisible(bool visible) { Write("SetAreaVisible " + std::to_string(visible)); }
void RecordingMode::OnSessionOpened() { Write("OnSessionOpened"); }
void RecordingMode::ShowOwnPage() { Write("ShowOwnPage"); }

TestComponent::TestComponent(ComponentCreationInfo info, int componentId, std::set<int> viewIds)
    : IComponentImpl(std::move(info), componentId), m_viewIds(std::move(viewIds))
{
    SetMode(std::make_shared<RecordingMode>(componentId));
    GetMode()->Create();
}

IVexaMode* TestComponent::ModeForViewModeId(int viewId) const
{
    return m_viewIds.count(viewId) ? GetMode() : nullptr;
}

RecordingMode* TestComponent::Mode() const
{
    return static_cast<RecordingMode*>(GetMode());
}

void InstallTestComponents(std::vector<ComponentEntry> entries)
{
    viewmode::SetComponentBuilder([entries](viewmode::Composite& root, const ComponentCreationInfo& info) {
        for (const auto& entry : entries)
            root.Add(std::make_shared<TestComponent>(info, entry.componentId, entry.viewIds));
    });
}

RecordingToolBar::RecordingToolBar(std::string name, QWidget* widget)
    : m_name(std::move(name)), m_widget(widget)
{
}

void RecordingToolBar::SetVisible(bool visible) { Note("bar " + m_name + " SetVisible " + std::to_string(visible)); }
void RecordingToolBar::SetChildVisible(int index, bool visible)
{
    Note("bar " + m_name + " SetChildVisible " + std::to_string(index) + " " + std::to_string(visible));
}
void RecordingToolBar::SetEnabled(bool enabled) { Note("bar " + m_name + " SetEnabled " + std::to_string(enabled)); }
void RecordingToolBar::SetOpaque(bool opaque) { Note("bar " + m_name + " SetOpaque " + std::to_string(opaque)); }
void RecordingToolBar::SetVisibleTree(bool visible)
{
    Note("bar " + m_name + " SetVisibleTree " + std::to_string(visible));
}
void RecordingToolBar::SetAreaVisible(bool visible)
{
    Note("bar " + m_name + " SetAreaVisible " + std::to_string(visible));
}
void RecordingToolBar::HideScrollBar() { Note("bar " + m_name + " HideScrollBar"); }
void RecordingToolBar::ShowScrollBar() { Note("bar " + m_name + " ShowScrollBar"); }
void RecordingToolBar::FitWidth(int minimumWidth)
{
    Note("bar " + m_name + " FitWidth " + std::to_string(minimumWidth));
}

} // namespace viewmodetest
