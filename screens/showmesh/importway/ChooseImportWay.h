#pragma once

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

    QPushButton* PhotosButton() const { return m_browseLeft; }
    QPushButton* MeshButton() const { return m_browseRight; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Keeps the form's own title in place of the application's.
    void SetDefaultTitle() override {}

signals:
    void SignalImportPhotos();
    void SignalImportMesh();

public slots:
    void OnClickImportPhotos();
    void OnClickImportMesh();

private:
    QPushButton* m_browseLeft;
    QPushButton* m_browseRight;
    QPushButton* m_cancel;
};
