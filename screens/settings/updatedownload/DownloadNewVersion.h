#pragma once

#include "GUI/ui/updatedownload/DownloadNewVersionForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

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
    void UpdateTitle(int value);

    // Title, styles, texts and icon, again after a language change.
    void ApplyLook();
    // The look is the dialog's default title.
    void SetDefaultTitle() override { ApplyLook(); }

    const DownloadNewVersionForm& Form() const { return m_ui; }

signals:
    // The user pressed Cancel.
    void SignalCanceled();

private:
    DownloadNewVersionForm m_ui;
};
