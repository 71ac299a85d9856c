#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;

// The process-wide waiting dialog ("waiting for the connection..." with a
// cancel button). Any thread asks it to show or hide through its signals;
// the presenter lives on the GUI thread, where the dialog is made and
// shown, not modally. Start-up creates it there before any worker asks.
class WaitingDialogPresenter : public QObject
{
    Q_OBJECT
public:
    // Made on the first call on the calling thread; never destroyed.
    static WaitingDialogPresenter* Instance();

    // The dialog while it exists; GUI thread.
    QDialog* Dialog() const;
    bool IsDialogShown() const;

signals:
    void SignalShowDialog(QString text);
    void SignalHideDialog();
    // The user pressed cancel in the dialog.
    void SignalCanceled();

private slots:
    void OnShowDialog(const QString& text);
    void OnHideDialog();

private:
    WaitingDialogPresenter();

    QPointer<QDialog> m_dialog;
};

// Asks the presenter to hide its dialog; any thread.
void HideWaitingDialog();
// Asks the presenter to show its dialog with a "#" key or text; any thread.
void ShowWaitingDialog(const QString& text);
