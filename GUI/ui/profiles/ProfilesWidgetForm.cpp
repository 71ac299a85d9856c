/*
 * Builds a one-row bar with a combo box for presets and a save button. setupUi registers the icon
 * resources, styles the given frame, fills a horizontal layout from left to right, sets the texts
 * and finally connects slots by name. The frame parents the widgets and destroys them with itself.
 * retranslateUi uses btnSave without a null check, so setupUi must have run first.
 */
#include "GUI/ui/profiles/ProfilesWidgetForm.h"

#include "GUI/ui/profiles/ProfileForms.h"
#include "widgets/controls/ComboBox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>

void ProfilesWidgetForm::setupUi(QFrame* widget)
{
    InitProfileFormResources();
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("profileswidget"));
    widget->resize(222, 57);
    // Set on the host frame, these rules cascade to the combo box, the button and the separator;
    // separator_20 then gets a sheet of its own.
    widget->setStyleSheet(QStringLiteral(
        "QFrame\n{\n    border: 0px;\n}\n"
        "QPushButton\n{\n    background-color: rgb(34, 34, 34);\n    color: white;\n    padding: 6px;\n"
        "    border-style: outset;\n}\n"
        "QComboBox QAbstractItemView\n{\n    selection-background-color: rgb( 68, 68, 68 );\n}\n"
        "QComboBox\n{\n    border: 1px solid rgb(34, 34, 34);\n    selection-background-color: rgb(78, 78, 78);\n"
        "    border-radius: 3px;\n    padding: 1px 1px 2px 2px;\n    min-width: 6em;\n}\n"
        "QComboBox:disabled\n{\n    border: 1px solid rgb(128,128,128);\n    color: rgb(128,128,128);\n}\n"
        "QComboBox::drop-down:disabled\n{\n    border-width: 0px;\n}\n"
        "QComboBox::drop-down\n{\n    border-color: transparent;\n}\n"
        "QComboBox::down-arrow\n{\n    image: url(:/Revidovuz/icons/grey/3dview/arrow.svg);\n"
        "    background-color: rgb(34, 34, 34);\n    color: rgb(34, 34, 34);\n    border-color: transparent;\n}\n"));

    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(3, 0, 0, 0);

    cmbProfiles = new vexawidgets::ComboBox(widget);
    cmbProfiles->setObjectName(QStringLiteral("cmbProfiles"));
    horizontalLayout->addWidget(cmbProfiles);

    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);

    separator_20 = new QFrame(widget);
    separator_20->setObjectName(QStringLiteral("separator_20"));
    separator_20->setStyleSheet(
        QStringLiteral("QFrame, QWidget {\n    background-color: rgb(78,78,78);\ncolor:rgb(78,78,78);\n}"));
    separator_20->setFrameShape(QFrame::VLine);
    separator_20->setFrameShadow(QFrame::Plain);
    separator_20->setLineWidth(0);
    horizontalLayout->addWidget(separator_20);

    btnSave = new QPushButton(widget);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/Revidovuz/icons/grey/common/save.svg"), QSize(), QIcon::Normal, QIcon::Off);
    btnSave->setIcon(icon);
    horizontalLayout->addWidget(btnSave);

    // Indexes follow the order in which the items were added: combo box 0, spacer 1, separator 2,
    // button 3. The factors total 100, so the combo box aims at 70 percent of the width as far as
    // size limits allow. Inserting an item earlier shifts every later factor.
    horizontalLayout->setStretch(0, 70);
    horizontalLayout->setStretch(1, 20);
    horizontalLayout->setStretch(2, 5);
    horizontalLayout->setStretch(3, 5);

    retranslateUi(widget);
    // Matches slots such as on_btnSave_clicked on the frame's class to children by object name, so
    // the children must already exist and be named.
    QMetaObject::connectSlotsByName(widget);
}

void ProfilesWidgetForm::retranslateUi(QFrame* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("profileswidget", "profileswidget"));
    // An empty text leaves the icon alone on the button.
    btnSave->setText(QString());
}
