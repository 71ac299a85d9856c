#pragma once

#include <QMargins>
#include <QSize>

class HologramStepsWidget;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class RemoveBGMainWidget;
class RemoveBGRegistrationWidget;

// How the four background-removal forms differ. The form's object name is
// also the translation context of its texts.
struct RemoveBGFormLayout
{
    const char* objectName = "";
    QSize designerSize;
    QSize preferredSize;
    bool registrationPage = false; // RemoveBGRegistrationWidget, else RemoveBGMainWidget
    bool createFlow = false;       // step indicator and "Create hologram"
    int progress = 0;              // the step indicator's progress line
    QMargins viewMargins;
    QMargins navigationMargins;
    int buttonsSpacing = 0;
    int viewStretch = 0;
};

// The widgets of one built form; the flow's absent parts are null.
struct RemoveBGForm
{
    QFrame* view = nullptr;
    HologramStepsWidget* steps = nullptr;
    RemoveBGMainWidget* mainPage = nullptr;
    RemoveBGRegistrationWidget* registrationPage = nullptr;
    QFrame* navigation = nullptr;
    QPushButton* back = nullptr;
    QPushButton* createHologram = nullptr;
    QFrame* buttons = nullptr;
    QLabel* note = nullptr;
    QPushButton* cancel = nullptr;

    QWidget* Page() const;
};

// Lays the form into the dialog (which has no layout yet).
RemoveBGForm BuildRemoveBGForm(QDialog* dialog, const RemoveBGFormLayout& layout);
// The look the four pages share.
void ApplyRemoveBGFormStyle(const RemoveBGForm& form);

// The four forms.
const RemoveBGFormLayout& CreateMainFormLayout();
const RemoveBGFormLayout& CreateRegFormLayout();
const RemoveBGFormLayout& EditMainFormLayout();
const RemoveBGFormLayout& EditRegFormLayout();
