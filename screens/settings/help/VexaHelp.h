#pragma once

#include "GUI/ui/help/HelpForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

// The help window: opens the about window, the user guide and the
// open-source acknowledgements; Ok closes it.
class VexaHelp : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaHelp(QWidget* parent);
    ~VexaHelp() override;

    const HelpForm& Form() const { return m_ui; }

    // The window keeps its form's title "Help"; the buttons and labels are
    // aligned into two columns instead.
    void SetDefaultTitle() override { AlignColumns(); }

    // A guide of the program folder, through the opener of the web links;
    // a missing file or viewer is not reported.
    static void OpenGuide(const QString& path);

public slots:
    void OnClickAbout();
    void OnClickManual();
    void OnClickAcknowledgments();

private:
    void AlignColumns();

    HelpForm m_ui;
};
