/*
 * Sends one user's progress either to a dialog it owns or to the shared status bar, as chosen at
 * each Show. Close cleans up after both routes, and the destructor runs it if a Show is still
 * open.
 */
#include "widgets/progress/ProgressDialogHolder.h"

#include "widgets/progress/StatusBarProgress.h"
#include "widgets/progress/WProgressDialog.h"

ProgressDialogHolder::ProgressDialogHolder() = default;

ProgressDialogHolder::~ProgressDialogHolder()
{
    if (m_shown)
        Close();
    m_dialog.reset();
}

void ProgressDialogHolder::Show(const QString& title, const QString& label, bool useDialog, int minimum,
                                int maximum)
{
    if (useDialog) {
        m_dialog = std::make_unique<WProgressDialog>();
        m_dialog->SlotShowDialog(title, label);
    } else if (const std::shared_ptr<IStatusBarProgress> statusBar = GetStatusBarProgress()) {
        statusBar->SetRange(minimum, maximum);
        statusBar->SetValue(0);
        statusBar->SetLabel(label);
        statusBar->SetVisible(true);
    }
    // Set even when no dialog was asked for and there is no status bar progress, so IsShown tells
    // that Show was called, not that something is visible.
    m_shown = true;
}

void ProgressDialogHolder::Show(const QString& title, const QString& label, bool useDialog)
{
    Show(title, label, useDialog, 0, 0);
}

void ProgressDialogHolder::Close()
{
    // The route taken by Show is not recorded, so both are undone and an absent one is skipped.
    if (const std::shared_ptr<IStatusBarProgress> statusBar = GetStatusBarProgress())
        statusBar->SetVisible(false);
    if (m_dialog) {
        m_dialog->SlotCloseDialog();
        m_dialog.reset();
    }
    m_shown = false;
}

void ProgressDialogHolder::SetLabel(const QString& label)
{
    if (m_dialog)
        m_dialog->SlotSetLabel(label);
}

void ProgressDialogHolder::SetRange(int minimum, int maximum)
{
    if (m_dialog)
        m_dialog->SlotSetRange(minimum, maximum);
}

void ProgressDialogHolder::SetValue(int value)
{
    if (m_dialog)
        m_dialog->SlotSetValue(value);
}
