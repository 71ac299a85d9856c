/*
 * Builds a dialog page that is an empty grid inside a minimum-size widget, ready to take content
 * from outside. SetUpHomeDialog prepares the dialog first, then setupUi nests the layouts and
 * calls retranslateUi for the title.
 */
#include "GUI/ui/model3d/Model3DForm.h"

#include "GUI/ui/FormHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QWidget>

void Model3DForm::setupUi(QDialog* dialog)
{
    SetUpHomeDialog(dialog, "Vexa3DModel");

    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setMinimumSize(800, 600);
    horizontalLayout_2 = new QHBoxLayout(mainWidget);
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    // Has no parent until addLayout below hands it to horizontalLayout_2; widgets added to it
    // later become children of mainWidget.
    mainGridLayout = new QGridLayout();
    mainGridLayout->setObjectName(QStringLiteral("mainGridLayout"));
    horizontalLayout_2->addLayout(mainGridLayout);
    gridLayout->addWidget(mainWidget, 0, 0, 1, 1);

    retranslateUi(dialog);
}

void Model3DForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("Vexa3DModel", "Revidovuz Depth Studio", nullptr));
}
