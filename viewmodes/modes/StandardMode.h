/*
 * Runs a mode's leave and open steps around its screen object, with a concrete mode supplying the
 * queued tool-bar changes. Leaving picks hide, plain close or session close, between an early and
 * a late callback hook. Opening picks reshow, plain open or session open, then shows the page and
 * queues the opening callbacks. The choices that depend on the screen type are made at compile
 * time, so a screen class needs just the methods its branch uses.
 */
#pragma once

#include "GUI/ui/RevidovuzClass.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "viewmodes/dialogs/IModeSession.h"
#include "viewmodes/dialogs/IModeSessionPresenter.h"
#include "viewmodes/modes/ModePrototype.h"

#include <initializer_list>
#include <type_traits>

class QToolButton;

// The common shape of a concrete mode: its page, the screen operations its
// hooks run, and the tool-bar changes it queues on leaving and on opening.
template <class Dialog, int Page>
class StandardMode : public ModePrototype<Dialog>
{
public:
    using ModePrototype<Dialog>::ModePrototype;

    void ShowOwnPage() override { this->ShowPage(Page); }

    void CloseOrHide(int viewId, bool close, bool withSession) override
    {
        // Without a screen, nothing is closed and neither close hook runs.
        Dialog* screen = this->GetScreen();
        if (!screen)
            return;
        QueueCloseCallbacksBeforeScreen(viewId);
        if (!close) {
            if constexpr (!std::is_same_v<Dialog, BatchPresenter>)
                screen->Hide();
        } else if (!withSession) {
            screen->Close();
        } else if constexpr (kSessionScreen) {
            // A session close on a type without session support does nothing to the screen, yet
            // the late hook still runs.
            screen->CloseSession();
        }
        QueueCloseCallbacks(viewId);
    }

    void OpenOrReshow(int viewId, bool open, bool withSession, SharedTransmittedContainer data) override
    {
        if (Dialog* screen = this->GetScreen()) {
            if (!open) {
                if constexpr (!std::is_same_v<Dialog, BatchPresenter>)
                    screen->Reshow();
            } else if (!withSession) {
                OpenScreen(*screen, viewId, std::move(data));
            } else if constexpr (kSessionScreen) {
                screen->OpenSession(viewId, std::move(data));
            }
        }
        // Unlike closing, this runs without a screen too: the page is shown and the callbacks are
        // queued regardless.
        this->ShowOwnPage();
        QueueOpenCallbacks(viewId);
    }

protected:
    static constexpr bool kSessionScreen =
        std::is_base_of_v<IModeSession, Dialog> || std::is_base_of_v<IModeSessionPresenter, Dialog>;

    // Open true without session.
    virtual void OpenScreen(Dialog& screen, int /*viewId*/, SharedTransmittedContainer data)
    {
        screen.Open(std::move(data));
    }
    virtual void QueueCloseCallbacksBeforeScreen(int /*viewId*/) {}
    virtual void QueueCloseCallbacks(int viewId) = 0;
    virtual void QueueOpenCallbacks(int viewId) = 0;

    // Queues setChecked(false) on the form's button (when there is a form).
    void QueueUncheck(QToolButton* RevidovuzClass::*button)
    {
        // The form is fetched when the callback runs, not when it is queued.
        this->QueueCallback([this, button] { UncheckFormButton(this->GetForm(), button); });
    }
    void SetEntriesVisible(std::initializer_list<int> entries, bool visible)
    {
        for (int entry : entries)
            this->SetToolBarEntryVisible(entry, visible);
    }

private:
    static void UncheckFormButton(RevidovuzClass* form, QToolButton* RevidovuzClass::*button);
};

void UncheckButton(QToolButton* button);

template <class Dialog, int Page>
void StandardMode<Dialog, Page>::UncheckFormButton(RevidovuzClass* form, QToolButton* RevidovuzClass::*button)
{
    if (form)
        UncheckButton(form->*button);
}
