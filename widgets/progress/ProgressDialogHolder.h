#pragma once

#include <QString>

#include <memory>

class WProgressDialog;

// Shows the progress of one user's work either in its own WProgressDialog
// or in the main window's status bar. The user keeps it, for example as a
// member; GUI thread only.
class ProgressDialogHolder
{
public:
    ProgressDialogHolder();
    // Closes what is shown.
    ~ProgressDialogHolder();
    ProgressDialogHolder(const ProgressDialogHolder&) = delete;
    ProgressDialogHolder& operator=(const ProgressDialogHolder&) = delete;

    // With a dialog: a new dialog replaces one held before and is shown with
    // the title and label (the range is not applied). Without: the status
    // bar gets the range, value 0 and the label, and shows.
    void Show(const QString& title, const QString& label, bool useDialog, int minimum, int maximum);
    void Show(const QString& title, const QString& label, bool useDialog);
    // Hides the status bar's progress, closes and deletes the dialog.
    void Close();
    // Act on the dialog; without one they do nothing.
    void SetLabel(const QString& label);
    void SetRange(int minimum, int maximum);
    void SetValue(int value);

    bool IsShown() const { return m_shown; }
    WProgressDialog* Dialog() const { return m_dialog.get(); }

private:
    bool m_shown = false;
    std::unique_ptr<WProgressDialog> m_dialog;
};
