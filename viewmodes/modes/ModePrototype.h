#pragma once

#include "viewmodes/dialogs/IModeDialog.h"
#include "viewmodes/dialogs/IModeSession.h"
#include "viewmodes/dialogs/IModeSessionPresenter.h"
#include "viewmodes/dialogs/ModeDialogPresenter.h"
#include "viewmodes/modes/ImplVexaMode.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>

#include <memory>
#include <type_traits>

class QLayout;

namespace modedetail {

// Pages 16 to 19 and 24 hold their screen in the page's own layout.
bool IsLayoutPage(int page);
// Puts the widget at the end of the current page's layout in place of the
// page area.
void MoveIntoPageLayout(QStackedWidget* stack, QMdiArea* area, QWidget* widget);
// The size an active sub-window gets on Resize.
QSize SubWindowSize(IMainWindowForm* ui, QMdiArea* area);

} // namespace modedetail

// A mode that creates and hosts one screen object: a mode dialog, a
// presenter-driven screen (ModeDialogPresenter) or a presenter whose view is
// a mode dialog (GetView). It forwards the manager's requests to the screen;
// each concrete mode supplies its page and its two hooks.
template <class Dialog>
class ModePrototype : public ImplVexaMode
{
public:
    using ImplVexaMode::ImplVexaMode;

    ~ModePrototype() override { m_screen.reset(); }

    void Create() override
    {
        if (m_screen)
            return;
        ModeDialogInfo listeners;
        listeners.mainWindow = GetMainWindow();
        listeners.ui = GetUi();
        listeners.toolBarA = GetToolBar();
        listeners.toolBarB = GetRightToolBar();
        listeners.startupObject = GetModeStartupObject();
        m_screen = std::make_shared<Dialog>(std::move(listeners));
        QWidget* widget = ScreenWidget();
        ApplyOpacityEffect(widget);
        if constexpr (std::is_base_of_v<IModeDialog, Dialog>)
            m_screen->setWindowFlags(Qt::FramelessWindowHint);
        else if constexpr (std::is_base_of_v<ModeDialogPresenter, Dialog>)
            m_screen->SetWindowFlags(Qt::FramelessWindowHint);
        else
            m_screen->GetView()->setWindowFlags(Qt::FramelessWindowHint);
        if (GetPageArea() && widget)
            GetPageArea()->addSubWindow(widget, Qt::FramelessWindowHint);
    }

    void Resize() override
    {
        IMainWindowForm* ui = GetUi();
        QMdiArea* area = GetPageArea();
        if (!ui || !area || !m_screen)
            return;
        if (QMdiSubWindow* active = area->activeSubWindow()) {
            const QSize size = modedetail::SubWindowSize(ui, area);
            active->setFixedSize(size);
            active->resize(size);
            // The screen fills the area from its corner: once wider than
            // the area, the area had moved it aside, and it stays there
            // when it fits again.
            active->move(0, 0);
        }
        View()->Resize();
    }

    void ChangeEvent(QEvent* event) override
    {
        if (m_screen)
            View()->ChangeEvent(event);
    }
    void EnableButtons(bool enabled) override
    {
        if (m_screen)
            View()->EnableButtons(enabled);
    }
    void BeforeClose() override
    {
        if (m_screen)
            View()->BeforeClose();
    }
    void BeforeOpen() override
    {
        if (m_screen)
            View()->BeforeOpen();
    }
    void AfterOpen() override
    {
        if (m_screen)
            View()->AfterOpen();
    }
    bool CanSwitchTo(int targetViewId) override
    {
        if (!m_screen)
            return true;
        if constexpr (std::is_base_of_v<IModeDialog, Dialog> || std::is_base_of_v<ModeDialogPresenter, Dialog>)
            return m_screen->CanSwitchTo(targetViewId);
        else
            return true;
    }
    void OnSessionOpened() override
    {
        if constexpr (std::is_base_of_v<IModeDialog, Dialog>)
            if (m_screen)
                m_screen->OnSessionOpened();
    }

    void ShowPage(int page) override
    {
        IMainWindowForm* ui = GetUi();
        QStackedWidget* stack = ui ? ui->PageStack() : nullptr;
        QWidget* widget = ScreenWidget();
        if (stack && modedetail::IsLayoutPage(page)) {
            if (stack->currentIndex() != page) {
                stack->setCurrentIndex(page);
                modedetail::MoveIntoPageLayout(stack, GetPageArea(), widget);
            }
        } else if (stack) {
            QMdiArea* area = GetPageArea();
            if (stack->currentIndex() != page) {
                stack->setCurrentIndex(page);
                if (area && area->activeSubWindow())
                    area->activeSubWindow()->resize(area->size());
            }
            if (area && widget)
                for (QMdiSubWindow* sub : area->subWindowList())
                    if (sub->widget() == widget)
                        area->setActiveSubWindow(sub);
        }
        if (widget)
            widget->setFocus(Qt::OtherFocusReason);
    }

    // The screen, not owned; null before Create.
    Dialog* GetScreen() const { return m_screen.get(); }

    std::shared_ptr<ISessionHandler> ScreenSession() const override
    {
        if constexpr (std::is_base_of_v<IModeSession, Dialog>) {
            if (m_screen)
                return m_screen->Session();
        } else if constexpr (std::is_base_of_v<IModeSessionPresenter, Dialog>) {
            if (m_screen)
                return m_screen->GetSession();
        }
        return nullptr;
    }

    // The widget placed in the page.
    QWidget* ScreenWidget() const
    {
        if (!m_screen)
            return nullptr;
        if constexpr (std::is_base_of_v<IModeDialog, Dialog> || std::is_base_of_v<ModeDialogPresenter, Dialog>)
            return m_screen->ViewWidget();
        else
            return m_screen->GetView()->ViewWidget();
    }

private:
    // What the transition hooks reach: the screen, or the presenter's view.
    auto View() const
    {
        if constexpr (std::is_base_of_v<IModeDialog, Dialog> || std::is_base_of_v<ModeDialogPresenter, Dialog>)
            return m_screen.get();
        else
            return m_screen->GetView();
    }

    std::shared_ptr<Dialog> m_screen;
};

// The screen of the component's mode when that mode hosts a screen of this
// class; null otherwise (no mode, another screen class, no screen yet).
template <class Dialog>
Dialog* GetModeScreen(int componentId)
{
    auto* mode = dynamic_cast<ModePrototype<Dialog>*>(GetModeByComponentId(componentId));
    return mode ? mode->GetScreen() : nullptr;
}
