#pragma once

class DragWidget;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The turntable panel's form: a drag handle at the top, the title, the
// turn-time label and slider, the continuous-rotation box and the start/stop
// button. Non-owning pointers; the Qt tree owns them.
class TurntableDialogForm
{
public:
    QVBoxLayout* verticalLayout_5 = nullptr;
    QFrame* borderFrame = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    DragWidget* dragFrame = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* dotsLabel = nullptr;
    QVBoxLayout* controlLayout = nullptr;
    QLabel* titleLabel = nullptr;
    QVBoxLayout* rotationLayout = nullptr;
    QLabel* timeLabel = nullptr;
    QSlider* speedSlider = nullptr;
    QCheckBox* infiniteRotationChb = nullptr;
    QPushButton* startStopBtn = nullptr;

    // Builds the form on the panel (284 x 217) and sets its texts.
    void setupUi(QWidget* panel);
    // Texts in the translation context "TurntableDialog".
    void retranslateUi(QWidget* panel);
};

// Registers the form's compiled icons (":/Revidovuz/icons/grey/turntable/...");
// the static library's resource object is otherwise dropped by the linker.
void InitTurntableDialogResources();
