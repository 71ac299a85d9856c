#include "GUI/ui/view3d/View3DForm.h"

#include "GUI/ui/FormHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QWidget>

namespace {

const char* const kToolButtonStyleSheet =
    "QToolButton{\n"
    "color: rgb(22, 113, 184);\n"
    "selection-color: yellow;\n"
    "}\n"
    "QToolButton:selected, QToolButton:hover{\n"
    "color: rgb(26, 138, 223);\n"
    "}\n"
    "QToolButton:hover, QToolButton:pressed, QToolButton:checked{\n"
    "border: none;\n"
    "}\n"
    "QToolButton:checked{\n"
    "color: rgb(167, 176, 255);\n"
    "}\n"
    "QToolButton:disabled{\n"
    "color: rgb(182, 182, 182);\n"
    "}";

} // namespace

void View3DForm::setupUi(QDialog* dialog)
{
    InitFormResources();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Vexa3DView"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(800, 600);
    dialog->setFocusPolicy(Qt::NoFocus);
    dialog->setWindowIcon(FormIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    dialog->setStyleSheet(QString::fromLatin1(kToolButtonStyleSheet));
    dialog->setSizeGripEnabled(false);
    dialog->setModal(true);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setMinimumSize(800, 600);
    mainWidget->setStyleSheet(QString());
    horizontalLayout_2 = new QHBoxLayout(mainWidget);
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    mainGridLayout = new QGridLayout();
    mainGridLayout->setObjectName(QStringLiteral("mainGridLayout"));
    horizontalLayout_2->addLayout(mainGridLayout);
    gridLayout->addWidget(mainWidget, 0, 0, 2, 1);

    retranslateUi(dialog);
}

void View3DForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("Vexa3DView", "Orbiquant Revidovuz Studio", nullptr));
}
