/*
 * Answers the view-mode framework straight from the generated form, whose fields are read anew at
 * each call.
 */
#include "screens/mainwindow/form/MainWindowForm.h"

#include "GUI/ui/RevidovuzClass.h"

#include <QFrame>

QStackedWidget* MainWindowForm::PageStack() const
{
    return m_form.stackedWidget;
}

QMdiArea* MainWindowForm::PageArea(int page) const
{
    return m_form.ModeArea(page);
}

void MainWindowForm::SetMainButtonsEnabled(bool enabled)
{
    // A frame that the form lacks is null and is skipped.
    for (QFrame* frame : {m_form.frame_SettingsDevice, m_form.frame3dview, m_form.frame3dmodel, m_form.frame3dlook})
        if (frame)
            frame->setEnabled(enabled);
}
