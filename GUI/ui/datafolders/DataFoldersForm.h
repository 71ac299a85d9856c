#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The data-folders dialog's form "VexaDataFolders" (787 x 266). Each folder
// field sits with its Restore button in one styled frame so that the two
// read as one box. Non-owning pointers; the Qt tree owns them.
class DataFoldersForm
{
public:
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frUp = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblVXMFolder = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QFrame* frVXMFolderText = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLineEdit* txtVXMFolder = nullptr;
    QToolButton* btnResetVXM = nullptr;
    QPushButton* btnBrowsVXMFolder = nullptr;
    QLabel* lblCacheFolder = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QFrame* frCacheFolderText = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLineEdit* txtCacheFolder = nullptr;
    QToolButton* btnResetCache = nullptr;
    QPushButton* btnBrowseCacheFolder = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "VexaDataFolders".
    void retranslateUi(QWidget* dialog);
};
