#pragma once

#include "viewmodes/core/CommonInfo.h"
#include "viewmodes/core/CreationInfo.h"
#include "viewmodes/core/IVexaMode.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

#include <functional>
#include <memory>

class QGraphicsOpacityEffect;
class QWidget;
class RevidovuzClass;

// What every mode shares: the common info, its two tool-bar nodes, the
// start-up object, its page area and the opened / hidden / opened-with-
// session flags. The five state requests reduce to two per-mode hooks,
// CloseOrHide and OpenOrReshow, which see the flags as they were before the
// request changes them.
class ImplVexaMode : public IVexaMode
{
    Q_OBJECT
public:
    explicit ImplVexaMode(ModeCreationInfo info);
    ~ImplVexaMode() override;

    void Close(int viewId) override;
    void Open(int viewId, SharedTransmittedContainer data) override;
    void OpenWithSession(int viewId, SharedTransmittedContainer data) override;
    void Hide(int viewId) override;
    void Reshow(int viewId) override;
    bool IsOpened() const override { return m_opened; }
    bool IsHidden() const override { return m_hidden; }
    bool IsOpenedWithSession() const { return m_openedWithSession; }
    void SetOpaque(bool opaque) override;
    void SetAreaVisible(bool visible) override;

    // close false: hide; close true: close, or end the session when opened
    // through the session route.
    virtual void CloseOrHide(int viewId, bool close, bool withSession) = 0;
    // open false: reshow; open true: open with the data, or open the session
    // in it when withSession.
    virtual void OpenOrReshow(int viewId, bool open, bool withSession, SharedTransmittedContainer data) = 0;
    // Toolbar A's own widget (a locked node keeps its visibility).
    virtual void SetToolBarVisible(bool visible);
    virtual void SetRightToolBarVisible(bool visible);
    // Switches the page stack to the page when another one is current.
    virtual void ShowPage(int page);

    QObject* GetMainWindow() const;
    IMainWindowForm* GetUi() const;
    // The generated form behind the Ui record; null without one.
    RevidovuzClass* GetForm() const;
    VexaDeveloper* GetDeveloperConsole() const;
    QMdiArea* GetPageArea() const { return m_pageArea; }
    ModeStartupObject GetModeStartupObject() const { return m_startupObject; }
    SharedToolBar GetToolBar() const { return m_toolBarA; }
    SharedToolBar GetRightToolBar() const { return m_toolBarB; }
    // The opacity effect installed on the screen widget (which owns it); null
    // before Create or once the widget is gone.
    QGraphicsOpacityEffect* GetOpacityEffect() const { return m_opacity; }

    void ApplyOpacityEffect(QWidget* widget);
    // Run by the manager, in order, once the transition's target is open.
    void QueueCallback(std::function<void()> callback);
    void SetToolBarAreaVisible(bool visible);
    void SetToolBarEntryVisible(int index, bool visible);
    void SetRightToolBarAreaVisible(bool visible);
    void SetRightToolBarEntryVisible(int index, bool visible);

private:
    std::shared_ptr<CommonInfo> m_commonInfo;
    SharedToolBar m_toolBarA;
    SharedToolBar m_toolBarB;
    ModeStartupObject m_startupObject;
    QMdiArea* m_pageArea = nullptr;
    // Made without a parent; the screen widget takes it over in Create.
    QPointer<QGraphicsOpacityEffect> m_opacity;
    bool m_opened = false;
    bool m_hidden = false;
    bool m_openedWithSession = false;
};

// A new shared reference to the start-up object the mode was built with;
// screens and helpers that hold only the mode reach it here.
inline ModeStartupObject GetModeStartupObject(const ImplVexaMode& mode)
{
    return mode.GetModeStartupObject();
}

// The home page's mode: no screen of its own, the form provides the page.
class MainMode : public ImplVexaMode
{
    Q_OBJECT
public:
    explicit MainMode(ModeCreationInfo info);

    void Create() override {}
    void Resize() override {}
    void ChangeEvent(QEvent*) override {}
    void EnableButtons(bool enabled) override;
    void BeforeClose() override {}
    void BeforeOpen() override {}
    void AfterOpen() override {}
    bool CanSwitchTo(int) override { return true; }
    void OnSessionOpened() override {}
    void ShowOwnPage() override { ShowPage(0); }
    void CloseOrHide(int, bool, bool) override {}
    void OpenOrReshow(int viewId, bool open, bool withSession, SharedTransmittedContainer data) override;
    // Only the exit entry (barExit) of the bar, never the bar itself.
    void SetToolBarVisible(bool visible) override;
};
