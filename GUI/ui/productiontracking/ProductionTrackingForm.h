#pragma once

class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace vexawidgets {
class ComboBox;
}

// The production-tracking dialog's form "ProductionTracking" (827 x 482):
// "Activate events" above the start and the save request, each a method,
// a URL and a JSON body with its label above it. Non-owning pointers; the
// Qt tree owns them.
class ProductionTrackingForm
{
public:
    QHBoxLayout* dialogLayout = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QFrame* frUp = nullptr;
    QVBoxLayout* upLayout = nullptr;
    QCheckBox* checkActivateEvent = nullptr;
    QFrame* frEvents = nullptr;
    QHBoxLayout* eventsLayout = nullptr;
    QGroupBox* grBoxStart = nullptr;
    QLabel* lblMethodStart = nullptr;
    vexawidgets::ComboBox* cmbMethodStart = nullptr;
    QLabel* lblURLStart = nullptr;
    QLineEdit* txtURLStart = nullptr;
    QLabel* lblJSONStart = nullptr;
    QTextEdit* textJSONStart = nullptr;
    QGroupBox* grBoxSave = nullptr;
    QLabel* lblMethodSave = nullptr;
    vexawidgets::ComboBox* cmbMethodSave = nullptr;
    QLabel* lblURLSave = nullptr;
    QLineEdit* txtURLSave = nullptr;
    QLabel* lblJSONSave = nullptr;
    QTextEdit* textJSONSave = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* buttonsLayout = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "ProductionTracking".
    void retranslateUi(QWidget* dialog);
};
