/*
 * Builds the widget tree of the cloud browser once and fills its texts. SetupUi creates the
 * widgets and layouts from the outside in, keeps them in the struct's pointers and ends by calling
 * RetranslateUi. RetranslateUi can run again on a language change, but it dereferences the title's
 * dialog and all six buttons, so SetupUi has to come first. Ownership lies with the Qt parents;
 * the struct deletes nothing.
 */
#include "screens/cloud/VexaCloudBrowserForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The button comes without a text, which RetranslateUi sets later. The object name makes it
// findable by name and by style sheet selectors.
QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

void VexaCloudBrowserForm::SetupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaCloudBrowser"));
    dialog->resize(944, 594);
    dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    dialog->setStyleSheet(QString());
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    MainWidget = new QWidget(dialog);
    MainWidget->setObjectName(QStringLiteral("MainWidget"));
    verticalLayout_2 = new QVBoxLayout(MainWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frView = new QFrame(MainWidget);
    frView->setObjectName(QStringLiteral("frView"));
    frView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frView->setFrameShape(QFrame::NoFrame);
    frView->setFrameShadow(QFrame::Raised);
    // This layout stays empty here; the dialog later hands frView to BuildTable.
    frCloudLayout = new QVBoxLayout(frView);
    frCloudLayout->setObjectName(QStringLiteral("frCloudLayout"));
    frCloudLayout->setContentsMargins(7, 7, 15, 0);
    verticalLayout_2->addWidget(frView);

    frScanBtns = new QFrame(MainWidget);
    frScanBtns->setObjectName(QStringLiteral("frScanBtns"));
    horizontalLayout = new QHBoxLayout(frScanBtns);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(20);
    horizontalLayout->setContentsMargins(15, 15, 30, 45);
    frameSearch = new QFrame(frScanBtns);
    frameSearch->setObjectName(QStringLiteral("frameSearch"));
    frameSearch->setFrameShape(QFrame::NoFrame);
    frameSearch->setFrameShadow(QFrame::Raised);
    horizontalLayout_2 = new QHBoxLayout(frameSearch);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addWidget(frameSearch);
    // The expanding spacer takes up free width and so pushes the buttons to the right edge.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnExport = Button(frScanBtns, "btnExport");
    btnEmbed = Button(frScanBtns, "btnEmbed");
    btnEdit = Button(frScanBtns, "btnEdit");
    btnEdit->setEnabled(true);
    btnOpenUrl = Button(frScanBtns, "btnOpenUrl");
    btnDelete = Button(frScanBtns, "btnDelete");
    btnClose = Button(frScanBtns, "btnClose");
    // The order of this list is the order on screen, from left to right.
    for (QPushButton* button : {btnExport, btnEmbed, btnEdit, btnOpenUrl, btnDelete, btnClose})
        horizontalLayout->addWidget(button);
    int column = 0;
    // One value for each item of the row, in the order added: the search frame gets 30, the spacer
    // 10 and each of the six buttons 10. An item added to the row needs its own value at the same
    // position.
    for (int stretch : {30, 10, 10, 10, 10, 10, 10, 10})
        horizontalLayout->setStretch(column++, stretch);
    verticalLayout_2->addWidget(frScanBtns);
    // Only the tile area at index 0 gets a stretch, so extra height goes there and not to the
    // button row.
    verticalLayout_2->setStretch(0, 90);

    verticalLayout->addWidget(MainWidget);
    RetranslateUi(dialog);
}

void VexaCloudBrowserForm::RetranslateUi(QDialog* dialog)
{
    // The context has to match the one in the translation files; a text without a translation
    // comes back unchanged in English.
    auto tr = [](const char* text) { return QCoreApplication::translate("VexaCloudBrowser", text); };
    dialog->setWindowTitle(tr("Cloud Browser"));
    btnExport->setText(tr("Export"));
    btnEmbed->setText(tr("Embed"));
    btnEdit->setText(tr("Edit properties"));
    btnOpenUrl->setText(tr("Open URL"));
    btnDelete->setText(tr("Delete"));
    btnClose->setText(tr("Close"));
}
