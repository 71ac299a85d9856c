/*
 * Carries out the state requests that modes have in common and offers guarded access to the form,
 * the page area and the two tool bars. A request calls the per-mode hook first and updates the
 * flags afterwards, so the hook can still tell how the mode was opened. Work that has to wait for
 * the end of a transition goes into the callback list of the common info. The helpers do nothing
 * or return null when their object is missing.
 */
#include "viewmodes/modes/ImplVexaMode.h"

#include "GUI/ui/RevidovuzClass.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"

#include <QGraphicsOpacityEffect>
#include <QMdiArea>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWidget>

ImplVexaMode::ImplVexaMode(ModeCreationInfo info)
    : m_commonInfo(std::move(info.commonInfo))
    , m_toolBarA(std::move(info.toolBar))
    , m_toolBarB(std::move(info.toolBarB))
    , m_startupObject(std::move(info.startupObject))
    , m_pageArea(info.pageArea)
    , m_opacity(new QGraphicsOpacityEffect)
{
    m_opacity->setOpacity(1.0);
    // An enabled effect paints its widget through a painter of its own; the
    // tool-bar nodes inside the page carry effects too, and Qt cannot nest
    // such painters (each paint warns and drops the inner one). While fully
    // opaque the effect changes nothing, so it stays installed but off.
    m_opacity->setEnabled(false);
}

ImplVexaMode::~ImplVexaMode()
{
    // Never installed (no screen widget): still ours.
    if (m_opacity && !m_opacity->parent())
        delete m_opacity;
}

void ImplVexaMode::Close(int viewId)
{
    // The session flag picks the kind of close and is cleared only afterwards. After
    // OpenWithSession, Hide and then Close, the hook gets close true and withSession true.
    CloseOrHide(viewId, true, m_openedWithSession);
    m_opened = false;
    m_hidden = false;
    m_openedWithSession = false;
}

void ImplVexaMode::Open(int viewId, SharedTransmittedContainer data)
{
    OpenOrReshow(viewId, true, false, std::move(data));
    m_opened = true;
    m_hidden = false;
}

void ImplVexaMode::OpenWithSession(int viewId, SharedTransmittedContainer data)
{
    OpenOrReshow(viewId, true, true, std::move(data));
    m_opened = true;
    m_openedWithSession = true;
    m_hidden = false;
}

void ImplVexaMode::Hide(int viewId)
{
    // The session flag outlives hiding, so a later Reshow or Close still knows how the mode was
    // opened. Close is the one place that resets it.
    CloseOrHide(viewId, false, m_openedWithSession);
    m_hidden = true;
}

void ImplVexaMode::Reshow(int viewId)
{
    // A reshow carries no data; the hook is expected to bring back what the mode already had.
    OpenOrReshow(viewId, false, m_openedWithSession, nullptr);
    m_hidden = false;
}

void ImplVexaMode::SetOpaque(bool opaque)
{
    if (m_opacity) {
        m_opacity->setOpacity(opaque ? 1.0 : 0.0);
        // Must go with the opacity: the effect has to be on to make the page transparent, and off
        // again once it is opaque.
        m_opacity->setEnabled(!opaque);
    }
}

void ImplVexaMode::SetAreaVisible(bool visible)
{
    if (m_pageArea)
        m_pageArea->setVisible(visible);
}

void ImplVexaMode::SetToolBarVisible(bool visible)
{
    if (m_toolBarA)
        m_toolBarA->SetVisible(visible);
}

void ImplVexaMode::SetRightToolBarVisible(bool visible)
{
    if (m_toolBarB)
        m_toolBarB->SetVisible(visible);
}

void ImplVexaMode::ShowPage(int page)
{
    IMainWindowForm* ui = GetUi();
    QStackedWidget* stack = ui ? ui->PageStack() : nullptr;
    if (stack && stack->currentIndex() != page)
        stack->setCurrentIndex(page);
}

QObject* ImplVexaMode::GetMainWindow() const
{
    return m_commonInfo ? m_commonInfo->mainWindow : nullptr;
}

IMainWindowForm* ImplVexaMode::GetUi() const
{
    return m_commonInfo ? m_commonInfo->ui : nullptr;
}

RevidovuzClass* ImplVexaMode::GetForm() const
{
    IMainWindowForm* ui = GetUi();
    return ui ? ui->Form() : nullptr;
}

VexaDeveloper* ImplVexaMode::GetDeveloperConsole() const
{
    return m_commonInfo ? m_commonInfo->developerConsole : nullptr;
}

void ImplVexaMode::ApplyOpacityEffect(QWidget* widget)
{
    // The widget takes ownership and deletes the effect it had before. When the widget deletes
    // this one, the QPointer turns null, which the checks in this class rely on.
    if (widget && m_opacity)
        widget->setGraphicsEffect(m_opacity);
}

void ImplVexaMode::QueueCallback(std::function<void()> callback)
{
    // The callback runs later, so whatever it captures, usually the mode itself, must still exist
    // then. Without common info it is dropped.
    if (m_commonInfo)
        m_commonInfo->queuedCallbacks.push_back(std::move(callback));
}

void ImplVexaMode::SetToolBarAreaVisible(bool visible)
{
    if (m_toolBarA)
        m_toolBarA->SetAreaVisible(visible);
}

void ImplVexaMode::SetToolBarEntryVisible(int index, bool visible)
{
    if (!m_toolBarA)
        return;
    if (auto entry = m_toolBarA->FindChild(index))
        entry->SetVisible(visible);
}

void ImplVexaMode::SetRightToolBarAreaVisible(bool visible)
{
    if (m_toolBarB)
        m_toolBarB->SetAreaVisible(visible);
}

void ImplVexaMode::SetRightToolBarEntryVisible(int index, bool visible)
{
    if (!m_toolBarB)
        return;
    if (auto entry = m_toolBarB->FindChild(index))
        entry->SetVisible(visible);
}

MainMode::MainMode(ModeCreationInfo info)
    : ImplVexaMode(std::move(info))
{
}

void MainMode::EnableButtons(bool enabled)
{
    // The form, the tool bar and the Ui record are checked separately, so a missing one does not
    // keep the others from being switched.
    RevidovuzClass* form = GetForm();
    if (form && form->leftScroll)
        form->leftScroll->setEnabled(enabled);
    if (auto bar = GetToolBar())
        if (auto files = bar->GetChild(2))
            files->SetEnabled(enabled);
    if (form && form->rightScroll)
        form->rightScroll->setEnabled(enabled);
    if (IMainWindowForm* ui = GetUi())
        ui->SetMainButtonsEnabled(enabled);
}

void MainMode::OpenOrReshow(int /*viewId*/, bool /*open*/, bool /*withSession*/, SharedTransmittedContainer /*data*/)
{
    // The bars are hidden from the queue, so this comes after callbacks queued earlier and wins
    // over one that shows the left bar's area. The page itself changes at once.
    QueueCallback([this] {
        SetToolBarAreaVisible(false);
        SetRightToolBarAreaVisible(false);
        if (RevidovuzClass* form = GetForm())
            if (form->frame_SettingsDevice)
                form->frame_SettingsDevice->setVisible(false);
    });
    ShowPage(0);
}

void MainMode::SetToolBarVisible(bool visible)
{
    SetToolBarEntryVisible(1, visible);
}
