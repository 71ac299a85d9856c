#pragma once

#include "GUI/ui/showmesh/ImportedMeshSettingsForm.h"

#include <QFrame>

// The white strip under an imported model's 3D view with the flip and
// set-vertical buttons. It only turns each click into its own signal; the
// imported-model view places it and the imported-model processing changes
// the mesh. Where the screen leaves it less room than its buttons take with
// their usual side paddings and spacing, the paddings and the spacing get
// smaller, so that every button stays whole on the screen. GUI thread only.
class VexaImportedMeshSettings : public QFrame
{
    Q_OBJECT
public:
    explicit VexaImportedMeshSettings(QWidget* parent = nullptr);
    ~VexaImportedMeshSettings() override;

    // The five buttons together; the strip itself stays.
    void SetButtonsVisible(bool visible);
    void Retranslate();

    const ImportedMeshSettingsForm& Form() const { return m_ui; }
    // As narrow as the compact look allows.
    QSize minimumSizeHint() const override;
    bool IsCompact() const { return m_compact; }

signals:
    void SignalFlipXClicked();
    void SignalFlipYClicked();
    void SignalFlipZClicked();
    void SignalSetVerticalXClicked();
    void SignalSetVerticalZClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The width the buttons' usual paddings and spacing give up in the
    // compact look.
    int CompactSaving() const;
    void FitLook();

    ImportedMeshSettingsForm m_ui;
    QString m_roomySheet;
    bool m_compact = false;
};
