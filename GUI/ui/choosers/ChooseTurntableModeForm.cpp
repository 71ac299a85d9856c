#include "GUI/ui/choosers/ChooseTurntableModeForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QToolButton>

void ChooseTurntableModeForm::setupUi(QDialog* dialog)
{
    Build(dialog, QStringLiteral("VexaChooseTurntableMode"), 690, 330, 10,
          QStringLiteral("QWidget #MainWidget \n{\n\tbackground-color: white;\n}\n"));
    btnOther = AddButton(QStringLiteral("btnOther"), QStringLiteral("white_other"));
    btnShoes = AddButton(QStringLiteral("btnShoes"), QStringLiteral("white_shoes"));
    // The high-resolution preset has no picture of its own.
    btnHighres = AddButton(QStringLiteral("btnHighres"), QString());
    btnToy = AddButton(QStringLiteral("btnToy"), QStringLiteral("white_toys_"));
    Finish();
    retranslateUi(dialog);
}

void ChooseTurntableModeForm::retranslateUi(QDialog* dialog)
{
    const char* context = "VexaChooseTurntableMode";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Turntable mode"));
    title->setText(QCoreApplication::translate(context, "Please select Turntable mode"));
    btnOther->setText(QCoreApplication::translate(context, "General"));
    btnShoes->setText(QCoreApplication::translate(context, "Shoe"));
    btnHighres->setText(QCoreApplication::translate(context, "Highres"));
    btnToy->setText(QCoreApplication::translate(context, "Toy"));
}
