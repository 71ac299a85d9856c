#pragma once

#include "GUI/ui/showmesh/ChooseImportWayForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

class QPushButton;

// Asks what to import: photos to make a 3D View from, or an OBJ or STL
// mesh. It only reports the choice (then closes); the caller imports.
// Cancel or closing the window reports nothing.
class ChooseImportWay : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit ChooseImportWay(QWidget* parent);
    ~ChooseImportWay() override;

    QPushButton* PhotosButton() const { return m_ui.btnBrowseLeft; }
    QPushButton* MeshButton() const { return m_ui.btnBrowseRight; }
    QPushButton* CancelButton() const { return m_ui.btnCancel; }
    const ChooseImportWayForm& Form() const { return m_ui; }

    // Styles the form in place of setting the application's title, so the
    // window keeps the form's own title.
    void SetDefaultTitle() override;
    void ApplyStyle() override;

signals:
    void SignalImportPhotos();
    void SignalImportMesh();

public slots:
    void OnClickImportPhotos();
    void OnClickImportMesh();

private:
    ChooseImportWayForm m_ui;
};
