#pragma once

#include "GUI/ui/choosers/ChooserForms.h"

// The scan chooser's form "VexaChooseScanMode" (661 x 330): the title and
// the Head, Full Body and Object buttons.
class ChooseScanModeForm : public ChooserFrame
{
public:
    QToolButton* btnHead = nullptr;
    QToolButton* btnFullBody = nullptr;
    QToolButton* btnObject = nullptr;

    void setupUi(QDialog* dialog);
    // Texts in the translation context "VexaChooseScanMode".
    void retranslateUi(QDialog* dialog);
};
