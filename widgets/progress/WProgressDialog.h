#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

// A modal, frameless, stay-on-top dialog with a label and a progress bar.
// While shown, its bar and label follow the log hub's progress. GUI thread
// only; usually driven by a ProgressDialogHolder.
class WProgressDialog : public QDialog
{
    Q_OBJECT
public:
    WProgressDialog();
    ~WProgressDialog() override;

    bool IsShown() const { return m_shown; }
    QLabel* Label() const { return m_label; }
    QProgressBar* Bar() const { return m_bar; }

public slots:
    // Sets title and label; the first call also shows the dialog.
    void SlotShowDialog(QString title, QString label = QString());
    void SlotCloseDialog();
    void SlotSetLabel(QString label);
    void SlotSetRange(int minimum, int maximum);
    void SlotSetValue(int value);

private:
    void SetupForm();

    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_shown = false;
};
