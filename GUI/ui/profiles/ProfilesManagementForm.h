#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The preset manager dialog's form "VexaProfilesManagement" (582 x 680): the
// picture, title and description, the scrolled list of rows (vlItems) and
// the info line with the Delete and Cancel buttons.
class ProfilesManagementForm
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QFrame* frLabel = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* lblimage = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* vlItems = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lblBtnIcon = nullptr;
    QLabel* lblBtnDescription = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "VexaProfilesManagement".
    void retranslateUi(QWidget* dialog);
};
