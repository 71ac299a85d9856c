#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// The widgets of the background-removal test dialog; plain English texts
// in the form's own translation context "RemoveBGDebugDialog".
struct RemoveBGDebugForm
{
    QLabel* lblApiKey = nullptr;
    QLineEdit* txtApiKey = nullptr;
    QPushButton* btnAccountInfo = nullptr;
    QLabel* lblImageFile = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* btnBrowse = nullptr;
    QCheckBox* chbTransparency = nullptr;
    QLabel* lblResolution = nullptr;
    QComboBox* cmbResolution = nullptr;
    QLabel* lblFormat = nullptr;
    QComboBox* cmbFormat = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cmbType = nullptr;
    QPushButton* btnRemoveBG = nullptr;

    void SetupUi(QDialog* dialog);
};
