#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The video shift screen's form: the frame that holds the shift widget, a
// one-pixel line and the bottom bar with the drag icon and the hint.
// Non-owning pointers; the Qt tree owns every object.
class VideoShiftForm
{
public:
    static constexpr const char* kDragIcon = ":/Revidovuz/icons/grey/shift/drag.svg";

    QVBoxLayout* verticalLayout = nullptr;
    QWidget* mainWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frameShiftWidget = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QWidget* spacerWidget = nullptr;
    QFrame* frameBottom = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QLabel* lblIcon = nullptr;
    QLabel* lblHint = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;

    // Builds the form on the dialog (725 x 646) and sets its texts.
    void setupUi(QDialog* dialog);
    // Texts in the translation context "vexavideoshiftdialog".
    void retranslateUi(QDialog* dialog);
};
