#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The cloud browser's form: the tile area above a row with the search line
// and the six action buttons. Texts in the "VexaCloudBrowser" context.
struct VexaCloudBrowserForm
{
    void SetupUi(QDialog* dialog);
    void RetranslateUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    QWidget* MainWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frView = nullptr;
    QVBoxLayout* frCloudLayout = nullptr;
    QFrame* frScanBtns = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frameSearch = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnEmbed = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnOpenUrl = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
};
