/*
 * Puts a single page on a dialog and gives it an empty grid, mainGridLayout, for content added
 * later. setupUi first passes the dialog to SetUpHomeDialog, then builds the page and calls
 * retranslateUi for the window title.
 */
#include "GUI/ui/view3d/View3DForm.h"

#include "GUI/ui/FormHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QWidget>

void View3DForm::setupUi(QDialog* dialog)
{
    SetUpHomeDialog(dialog, "Vexa3DView");

    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    // Small enough for the room a 1024x768 screen leaves beside the left
    // bar: at 800 px the screen's right part lay past the window.
    mainWidget->setMinimumSize(640, 480);
    mainWidget->setStyleSheet(QString());
    horizontalLayout_2 = new QHBoxLayout(mainWidget);
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    // Created without a parent because mainWidget already has a layout; addLayout then makes the
    // grid a child of horizontalLayout_2, which owns it.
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
