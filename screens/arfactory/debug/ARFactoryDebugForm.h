#pragma once

class QCheckBox;
class QDialog;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The widgets of the AR factory debug dialog, one column of five groups.
// The texts are the developer tool's plain English, translated in the
// form's own context "ARFactoryDebug"; the lines the dialog rewrites as
// it works (status, counts, boundary) stay English throughout.
struct ARFactoryDebugForm
{
    QGroupBox* grpARAttributes = nullptr;
    QLabel* lblWidth = nullptr;
    QDoubleSpinBox* spinWidth = nullptr;
    QLabel* lblHeight = nullptr;
    QDoubleSpinBox* spinHeight = nullptr;
    QLabel* lblDepth = nullptr;
    QDoubleSpinBox* spinDepth = nullptr;
    QLabel* lblScaling = nullptr;
    QDoubleSpinBox* spinScaling = nullptr;
    QCheckBox* chkPlaceable = nullptr;
    QCheckBox* chkUseMasksInAR = nullptr;
    QLabel* lblBoundary = nullptr;
    QPushButton* btnAssignARAttributes = nullptr;
    QPushButton* btnRestoreARAttributes = nullptr;
    QPushButton* btnRemoveARAttributes = nullptr;
    QLabel* lblARAttributes = nullptr;

    QGroupBox* grpSessionMasks = nullptr;
    QPushButton* btnRemoveMasks = nullptr;
    QLabel* lblSessionMasks = nullptr;

    QGroupBox* grpImportMasks = nullptr;
    QPushButton* btnImportPNG = nullptr;
    QPushButton* btnImportZip = nullptr;
    QPushButton* btnAssignMasksToSession = nullptr;
    QLabel* lblImportMasks = nullptr;

    QGroupBox* grbExport = nullptr;
    QPushButton* btnExportPNG = nullptr;

    QGroupBox* grbRemovBG = nullptr;
    QLabel* lblApiKey = nullptr;
    QLineEdit* txtApiKey = nullptr;
    QPushButton* btnFetchInfo = nullptr;
    QPushButton* btnRemoveBG = nullptr;

    QProgressBar* progressBar = nullptr;
    QLabel* lblStatus = nullptr;

    // Builds every widget into the dialog, which owns them.
    void SetupUi(QDialog* dialog);
};
