#include "GUI/ui/choosers/ChooseScanModeForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QToolButton>

void ChooseScanModeForm::setupUi(QDialog* dialog)
{
    Build(dialog, QStringLiteral("VexaChooseScanMode"), 661, 330, 0,
          QStringLiteral("QWidget #MainWidget{\nbackground-color: white;\n}"));
    btnHead = AddButton(QStringLiteral("btnHead"), QStringLiteral("white_head"));
    btnFullBody = AddButton(QStringLiteral("btnFullBody"), QStringLiteral("white_body"));
    btnObject = AddButton(QStringLiteral("btnObject"), QStringLiteral("white_object"));
    Finish();
    retranslateUi(dialog);
}

void ChooseScanModeForm::retranslateUi(QDialog* dialog)
{
    const char* context = "VexaChooseScanMode";
    dialog->setWindowTitle(QCoreApplication::translate(context, "3D Scanning mode"));
    title->setText(QCoreApplication::translate(context, "Please select 3D Scanning mode"));
    btnHead->setText(QCoreApplication::translate(context, "Head"));
    btnFullBody->setText(QCoreApplication::translate(context, " Full Body"));
    btnObject->setText(QCoreApplication::translate(context, " Object"));
}
