#pragma once

#include "GUI/ui/help/AboutForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QString>

// The about window: product name, version, copyright years and the maker's
// website, which opens in the system browser.
class VexaAbout : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaAbout(const QString& version);

    const AboutForm& Form() const { return m_ui; }

    void ApplyStyle() override;
    // Grows to show the whole text without scrolling where the screen allows.
    void FitToScreen() override;

private:
    void Init();

    AboutForm m_ui;
    QString m_version;
};
