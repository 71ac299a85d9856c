#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The batch log's form: a title over the frame that takes the log table,
// and a button bar with Ok. Non-owning pointers; the Qt tree owns every
// object.
class VexaBatchLogForm
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frUp = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* frView = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* btnOk = nullptr;

    // Builds the form on the widget (1038 x 568) and sets its texts.
    void setupUi(QWidget* widget);
    // Texts in the translation context "VexaBatchLog".
    void retranslateUi(QWidget* widget);
};
