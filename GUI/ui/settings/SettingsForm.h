/*
 * Holds the pointers to one settings window's widgets, which setupUi creates and fills in and
 * retranslateUi then uses without null checks. All of them are null until setupUi has run. The
 * widget types are just forward declared, so code that uses a member includes that type's header
 * itself.
 */
#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vexawidgets {
class ComboBox;
}

// The settings screen's form "VexaSettings" (565 x 208). Non-owning
// pointers; the Qt tree owns them.
class SettingsForm
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollMainWidget = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frTitle = nullptr;
    QHBoxLayout* horizontalLayout_15 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblLanguage = nullptr;
    vexawidgets::ComboBox* cmbLanguages = nullptr;
    QFrame* frView = nullptr;
    // Starts empty; rows added here scroll along with frTitle, while frBtns stays in place.
    QVBoxLayout* vViewLayout = nullptr;
    QFrame* frBtns = nullptr;
    QHBoxLayout* btnHLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblOrbqUrl = nullptr;
    QPushButton* btnCheckUpdates = nullptr;
    QPushButton* btnClose = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "VexaSettings".
    void retranslateUi(QWidget* dialog);
};
