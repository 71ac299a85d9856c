#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A settings row's form "VexaSettingsItem" (580 x 66): icon, title block
// (title above description) and the action button. Non-owning pointers.
class SettingsItemForm
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frMain = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* lblIcon = nullptr;
    QFrame* frameItemTitle = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* btnAction = nullptr;

    void setupUi(QWidget* row);
};
