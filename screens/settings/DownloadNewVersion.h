#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of a new-version download: a line of text, a progress
// bar and a Cancel button, with the percentage in the window title. It has
// no logic of its own; the version checker creates, feeds, hides and
// deletes it. GUI thread only.
class DownloadNewVersion : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit DownloadNewVersion(QWidget* parent = nullptr);

    void SetMaximum(int maximum);
    // The bar's value, and the title: the application's name followed by
    // the percentage of value against the maximum (0 without a maximum).
    void SetProgress(int value);

signals:
    // The user pressed Cancel.
    void SignalCanceled();

private:
    void UpdateTitle(int value);

    QLabel* m_text = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
