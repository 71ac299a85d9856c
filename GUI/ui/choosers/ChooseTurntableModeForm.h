#pragma once

#include "GUI/ui/choosers/ChooserForms.h"

// The turntable chooser's form "VexaChooseTurntableMode" (690 x 330): the
// title and the General, Shoe, Highres and Toy buttons.
class ChooseTurntableModeForm : public ChooserFrame
{
public:
    QToolButton* btnOther = nullptr;
    QToolButton* btnShoes = nullptr;
    QToolButton* btnHighres = nullptr;
    QToolButton* btnToy = nullptr;

    void setupUi(QDialog* dialog);
    // Texts in the translation context "VexaChooseTurntableMode".
    void retranslateUi(QDialog* dialog);
};
