#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The export choice dialog's form: the title over the photo and the video
// choice, each an icon, a text and a button, and the Cancel row.
// Non-owning pointers; the Qt tree owns every object.
class ChooseExportWayForm
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_frMain = nullptr;
    QFrame* frUp = nullptr;
    QVBoxLayout* verticalLayout_frUp = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* frUpButtons = nullptr;
    QHBoxLayout* horizontalLayout_frUpButtons = nullptr;
    QFrame* frUpLeft = nullptr;
    QVBoxLayout* verticalLayout_frUpLeft = nullptr;
    QLabel* lblExportPhoto = nullptr;
    QLabel* label_6 = nullptr;
    QFrame* frBrowseLeft = nullptr;
    QHBoxLayout* horizontalLayout_frBrowseLeft = nullptr;
    QPushButton* btnBrowseLeft = nullptr;
    QFrame* frUpRight = nullptr;
    QVBoxLayout* verticalLayout_frUpRight = nullptr;
    QLabel* lblExportVideo = nullptr;
    QLabel* label_7 = nullptr;
    QFrame* frBrowseRight = nullptr;
    QHBoxLayout* horizontalLayout_frBrowseRight = nullptr;
    QPushButton* btnBrowseRight = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout_frButtons = nullptr;
    QSpacerItem* spacerButtons = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* btnCancel = nullptr;

    // Builds the form on the widget (named "ChooseExportWay", 582 x 435) and
    // sets its texts.
    void setupUi(QWidget* form);
    // Texts in the translation context "ChooseExportWay".
    void retranslateUi(QWidget* form);
};
