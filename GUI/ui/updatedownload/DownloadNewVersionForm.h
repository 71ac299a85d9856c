#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The new-version download window's form "DownloadNewVersion" (816 x 259,
// application-modal). Non-owning pointers; the Qt tree owns them.
class DownloadNewVersionForm
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frUp = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* lblText = nullptr;
    QProgressBar* progressBar = nullptr;
    QFrame* frBtn = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "DownloadNewVersion".
    void retranslateUi(QWidget* dialog);
};
