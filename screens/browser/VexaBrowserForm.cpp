/*
 * Builds the widget tree of the session browser in code and sets its texts. SetupUi creates
 * everything under one MainWidget, with the view frame above a panel that holds the search frame
 * and the buttons, and ends by calling RetranslateUi. That method can be called again after a
 * language change, but only once SetupUi has created the buttons.
 */
#include "screens/browser/VexaBrowserForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    // The object name lets style sheet selectors and findChild address the button; its text comes
    // later from RetranslateUi.
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

void VexaBrowserForm::SetupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("VexaBrowser"));
    dialog->resize(1073, 642);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    // All visible content hangs under this one widget, so the mode can move it into its page
    // without the dialog around it.
    MainWidget = new QWidget(dialog);
    MainWidget->setObjectName(QStringLiteral("MainWidget"));
    verticalLayout_2 = new QVBoxLayout(MainWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frView = new QFrame(MainWidget);
    frView->setObjectName(QStringLiteral("frView"));
    frView->setFrameShape(QFrame::NoFrame);
    frView->setLineWidth(0);
    frView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The layout stays empty here; the screen hands frView to BuildTable once the entries have
    // loaded.
    frCloudLayout = new QVBoxLayout(frView);
    frCloudLayout->setObjectName(QStringLiteral("frCloudLayout"));
    frCloudLayout->setContentsMargins(7, 7, 15, 0);
    verticalLayout_2->addWidget(frView);

    frPanel = new QFrame(MainWidget);
    frPanel->setObjectName(QStringLiteral("frPanel"));
    frPanel->setLineWidth(0);
    horizontalLayout = new QHBoxLayout(frPanel);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(20);
    horizontalLayout->setContentsMargins(15, 15, 30, 45);
    frameSearch = new QFrame(frPanel);
    frameSearch->setObjectName(QStringLiteral("frameSearch"));
    // This layout is empty as well: the screen's constructor passes it to AddSearchWidget, so it
    // has to exist when SetupUi returns.
    horizontalLayout_2 = new QHBoxLayout(frameSearch);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addWidget(frameSearch);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnOpen = Button(frPanel, "btnOpen");
    btnEdit = Button(frPanel, "btnEdit");
    btnRename = Button(frPanel, "btnRename");
    btnDelete = Button(frPanel, "btnDelete");
    btnClose = Button(frPanel, "btnClose");
    for (QPushButton* button : {btnOpen, btnEdit, btnRename, btnDelete, btnClose})
        horizontalLayout->addWidget(button);
    // The stretches follow the order in which the items were added: 40 for the search frame, 20
    // for the spacer and 12 for each of the five buttons. They add up to 120, so the search frame
    // aims at a third of the width, as far as the minimum sizes allow. Adding or moving an item
    // means changing this list too.
    int column = 0;
    for (int stretch : {40, 20, 12, 12, 12, 12, 12})
        horizontalLayout->setStretch(column++, stretch);
    verticalLayout_2->addWidget(frPanel);
    // Only the view frame has a stretch, so extra height goes to it and the panel keeps its
    // preferred height.
    verticalLayout_2->setStretch(0, 90);

    verticalLayout->addWidget(MainWidget);
    RetranslateUi(dialog);
}

void VexaBrowserForm::RetranslateUi(QDialog* dialog)
{
    // The context must stay the literal "VexaBrowser", because Qt finds a translation by context
    // and source text together; when there is none, the source text itself is shown.
    auto tr = [](const char* text) { return QCoreApplication::translate("VexaBrowser", text); };
    dialog->setWindowTitle(tr("3D Scanning mode"));
    btnOpen->setText(tr("Open session"));
    btnEdit->setText(tr("Edit SKU"));
    btnRename->setText(tr("Rename"));
    btnDelete->setText(tr("Delete session"));
    btnClose->setText(tr("Close"));
}
