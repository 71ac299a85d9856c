#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The widgets of the session browser ("VexaBrowser", 1073 x 642): the tile
// frame above, the search frame and the five buttons below.
struct VexaBrowserForm
{
    void SetupUi(QDialog* dialog);
    void RetranslateUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    QWidget* MainWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frView = nullptr;
    QVBoxLayout* frCloudLayout = nullptr;
    QFrame* frPanel = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frameSearch = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
};
