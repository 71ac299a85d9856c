#pragma once

#include <QFrame>

class QHBoxLayout;
class QPushButton;
class QSpacerItem;

namespace vexawidgets {
class ComboBox;
}

// The preset bar's form "profileswidget" (222 x 57): the preset combo box,
// a spacer, a thin vertical line and the save button.
class ProfilesWidgetForm
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    vexawidgets::ComboBox* cmbProfiles = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QFrame* separator_20 = nullptr;
    QPushButton* btnSave = nullptr;

    void setupUi(QFrame* widget);
    // Texts in the translation context "profileswidget".
    void retranslateUi(QFrame* widget);
};
