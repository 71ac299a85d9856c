/*
 * Builds a dialog with a multi-selection list, a count line below it and a button bar at the
 * bottom. setupUi nests the frames and layouts, using two helpers for the repeated frame and
 * button set-up, and finishes with retranslateUi, which needs the label and buttons to exist. The
 * bar holds two button groups with a stretchable gap between them, and the groups, the gap and the
 * bar's layout are kept as members so that other code can rearrange them. No signals are connected
 * here.
 */
#include "GUI/ui/importphotos/ImportPhotosSortListForm.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Must match the context in the translation files; with another value the lookups fall back to the
// English literals.
const char* const kContext = "ImportPhotosSortList";

// Makes a frame that draws no border and takes no room for one. The caller still has to put it in
// a layout.
QFrame* MakePlainFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

// The button starts without a caption; retranslateUi supplies it, so a new button needs a line
// there too.
QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

void ImportPhotosSortListForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ImportPhotosSortList"));
    dialog->resize(836, 477);
    dialog->setStyleSheet(QString());
    verticalLayout_3 = new QVBoxLayout(dialog);
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    frMain = MakePlainFrame(dialog, "frMain");
    verticalLayout_2 = new QVBoxLayout(frMain);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frView = MakePlainFrame(frMain, "frView");
    verticalLayout = new QVBoxLayout(frView);
    verticalLayout->setSpacing(0);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent, so it belongs to nobody until verticalLayout->addLayout takes it
    // over below.
    verticalLayout_4 = new QVBoxLayout();
    verticalLayout_4->setSpacing(10);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    // The side margins of 30 equal those of the button bar, so the list and the buttons line up:
    // at a width of 836 both get 836 - 30 - 30 = 776.
    verticalLayout_4->setContentsMargins(30, 10, 30, 10);
    listWgt = new QListWidget(frView);
    listWgt->setObjectName(QStringLiteral("listWgt"));
    listWgt->setStyleSheet(QString());
    listWgt->setFrameShape(QFrame::NoFrame);
    listWgt->setLineWidth(0);
    // Ctrl and Shift extend the selection, so code reading it must expect none, one or several
    // rows.
    listWgt->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listWgt->setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalLayout_4->addWidget(listWgt);
    lblFilesCount = new QLabel(frView);
    lblFilesCount->setObjectName(QStringLiteral("lblFilesCount"));
    verticalLayout_4->addWidget(lblFilesCount);
    verticalLayout->addLayout(verticalLayout_4);
    verticalLayout_2->addWidget(frView);

    frButtons = MakePlainFrame(frMain, "frButtons");
    frButtons->setStyleSheet(QString());
    // The base class QBoxLayout lets the bar change direction at run time with setDirection, while
    // the two inner layouts stay horizontal. The object name remains horizontalLayout in either
    // direction.
    horizontalLayout = new QBoxLayout(QBoxLayout::LeftToRight, frButtons);
    horizontalLayout->setSpacing(20);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(30, 25, 30, 25);
    // The list's buttons and the dialog's answers: side by side, or the
    // answers under the list's buttons where the screen is too narrow
    // (FilesSortView).
    listButtons = new QHBoxLayout();
    listButtons->setObjectName(QStringLiteral("listButtons"));
    listButtons->setSpacing(20);
    btnUp = MakeButton(frButtons, "btnUp");
    listButtons->addWidget(btnUp);
    btnDown = MakeButton(frButtons, "btnDown");
    listButtons->addWidget(btnDown);
    btnAddFiles = MakeButton(frButtons, "btnAddFiles");
    listButtons->addWidget(btnAddFiles);
    btnRemoveFiles = MakeButton(frButtons, "btnRemoveFiles");
    listButtons->addWidget(btnRemoveFiles);
    horizontalLayout->addLayout(listButtons);
    // Pushes the groups to opposite ends. 150 is the preferred width, and the Expanding policy
    // lets it shrink to nothing; the height of 20 is a minimum, so it remains as a gap when the
    // groups are stacked.
    horizontalSpacer = new QSpacerItem(150, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    answerButtons = new QHBoxLayout();
    answerButtons->setObjectName(QStringLiteral("answerButtons"));
    answerButtons->setSpacing(20);
    btnImport = MakeButton(frButtons, "btnImport");
    answerButtons->addWidget(btnImport);
    btnCancel = MakeButton(frButtons, "btnCancel");
    answerButtons->addWidget(btnCancel);
    horizontalLayout->addLayout(answerButtons);
    verticalLayout_2->addWidget(frButtons);

    verticalLayout_3->addWidget(frMain);
    retranslateUi(dialog);
}

void ImportPhotosSortListForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate(kContext, "Please check the order of your photos"));
    // The %1 is left in the label for the caller to fill, so 12 files would read "Total: 12
    // files". Each call of retranslateUi puts the pattern back, and the count must then be written
    // again.
    lblFilesCount->setText(QCoreApplication::translate(kContext, "Total: %1 files"));
    btnUp->setText(QCoreApplication::translate(kContext, "Up"));
    btnDown->setText(QCoreApplication::translate(kContext, "Down"));
    btnAddFiles->setText(QCoreApplication::translate(kContext, "Add files"));
    btnRemoveFiles->setText(QCoreApplication::translate(kContext, "Remove files"));
    // The caption differs from the member name: btnImport is the button the user sees as
    // "Continue".
    btnImport->setText(QCoreApplication::translate(kContext, "Continue"));
    btnCancel->setText(QCoreApplication::translate(kContext, "Cancel"));
}
