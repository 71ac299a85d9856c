#pragma once

class QDialog;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QWidget;

// The form "VexaTurntableCut" (968 x 745): the frame that receives the render
// widget, and below it the save-parameters button, the "Shift" group with its
// slider and the cut button. The head scan screen builds the same widgets
// under the object name and translation context "VexaTurntableHead".
// Non-owning pointers; the Qt tree owns them.
class TurntableCutForm
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* mainWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* outputFrame = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnSaveCutParams = nullptr;
    QGroupBox* grbShift = nullptr;
    QHBoxLayout* horizontalLayout_38 = nullptr;
    QSlider* sliderShift = nullptr;
    QPushButton* btnCut = nullptr;

    // The dialog's object name, when it has none yet, becomes `name`, which
    // is also the context retranslateUi translates in.
    void setupUi(QDialog* dialog, const char* name = "VexaTurntableCut");
    void retranslateUi(QDialog* dialog);

private:
    const char* m_context = "VexaTurntableCut";
};
