/*
 * Builds a small window around a rich-text browser with an Ok button below it, as three nested
 * containers that each fill their parent. setupUi creates the widgets from the outside in, stores
 * them in the members and calls retranslateUi last, since that call dereferences btnOk. The
 * browser gets no content and the button no signal connection here, so both are left to the
 * caller.
 */
#include "GUI/ui/help/AboutForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

void AboutForm::setupUi(QWidget* dialog)
{
    // A name the caller has already given is kept; style sheet selectors and findChild may depend
    // on it.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaAbout"));
    dialog->resize(452, 442);
    dialog->setStyleSheet(QString());
    verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(10);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    MainWidget = new QWidget(dialog);
    MainWidget->setObjectName(QStringLiteral("MainWidget"));
    verticalLayout = new QVBoxLayout(MainWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(MainWidget);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Sunken);
    verticalLayout_3 = new QVBoxLayout(frame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(15);
    verticalLayout_3->setContentsMargins(15, 15, 15, 15);
    textBrowser = new QTextBrowser(frame);
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    textBrowser->setFrameShape(QFrame::NoFrame);
    textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Long lines have to wrap to the width, since sideways scrolling is off; extra height gets a
    // vertical bar when needed.
    textBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textBrowser->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Clicked web links open in the system's browser instead of being loaded into this widget.
    textBrowser->setOpenExternalLinks(true);
    verticalLayout_3->addWidget(textBrowser);
    widgetButton = new QWidget(frame);
    widgetButton->setObjectName(QStringLiteral("widgetButton"));
    horizontalLayout = new QHBoxLayout(widgetButton);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(50);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnOk = new QPushButton(widgetButton);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    horizontalLayout->addWidget(btnOk);
    // Stretch goes by item index, so both items must be added first: 0 is the spacer with 75
    // parts, 1 is Ok with 25.
    horizontalLayout->setStretch(0, 75);
    horizontalLayout->setStretch(1, 25);
    verticalLayout_3->addWidget(widgetButton);
    verticalLayout->addWidget(frame);
    verticalLayout_2->addWidget(MainWidget);
    retranslateUi(dialog);
}

void AboutForm::retranslateUi(QWidget* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("VexaAbout", "About"));
    btnOk->setText(QCoreApplication::translate("VexaAbout", "Ok"));
}
