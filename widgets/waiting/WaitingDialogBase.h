#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"
#include "widgets/waiting/WaitingDialogForm.h"

class QCloseEvent;
class QKeyEvent;

// A modal waiting dialog that only its Cancel button ends from the user's
// side: closing it from the window frame and the Escape key do nothing.
// Its title and status line are set once, when it is built.
class WaitingDialogBase : public IVexaDialogWidget
{
    Q_OBJECT
public:
    const WaitingDialogForm& Form() const { return m_form; }

    // Emits SignalShown at every show.
    void ShowEvent(QShowEvent* event) override;
    // The white status panel, the light button row and a black Cancel.
    void ApplyStyle() override;

signals:
    void SignalShown();
    // Queued after a click on Cancel: it never runs inside the click.
    void SignalCanceled();

protected:
    // title and status: source texts of the "VexaWaitingDlg" context.
    WaitingDialogBase(QWidget* parent, const char* title, const char* status);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WaitingDialogForm m_form;
};
