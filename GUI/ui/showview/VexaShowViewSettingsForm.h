#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;

// The player tool bar's form: three buttons (set start frame, reset view,
// zoom) between two expanding spacers that keep them centred. Non-owning
// pointers; the Qt tree owns every object.
class VexaShowViewSettingsForm
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* btnSetStartFrame = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnZoomIn = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;

    // Builds the form on the frame (333 x 68) and sets its texts.
    void setupUi(QFrame* frame);
    // Texts in the translation context "VexaShowViewSettings".
    void retranslateUi(QFrame* frame);
};
