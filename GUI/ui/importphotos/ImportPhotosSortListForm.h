#pragma once

class QBoxLayout;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The file-order dialog's form: the list of paths with the file count
// under it, and a bar with Up, Down, Add files, Remove files, Continue and
// Cancel. Non-owning pointers; the Qt tree owns every object.
class ImportPhotosSortListForm
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frView = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QListWidget* listWgt = nullptr;
    QLabel* lblFilesCount = nullptr;
    QFrame* frButtons = nullptr;
    QBoxLayout* horizontalLayout = nullptr;
    QHBoxLayout* listButtons = nullptr;
    QHBoxLayout* answerButtons = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnAddFiles = nullptr;
    QPushButton* btnRemoveFiles = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;

    // Builds the form on the dialog (836 x 477) and sets its texts.
    void setupUi(QDialog* dialog);
    // Texts in the translation context "ImportPhotosSortList".
    void retranslateUi(QDialog* dialog);
};
