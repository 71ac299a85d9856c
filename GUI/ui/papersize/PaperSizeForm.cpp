#include "GUI/ui/papersize/PaperSizeForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* const kMainStyleSheet =
    "QFrame#frMain{\n"
    "border: 3px solid rgb(22, 113, 184);\n"
    "background-color: white;\n"
    "}\n"
    "QPushButton{\n"
    "background-color: rgb(22, 113, 184);\n"
    "color: white;\n"
    "padding: 6px;\n"
    "border-style: outset;\n"
    "}\n"
    "QPushButton:pressed, QPushButton:hover{\n"
    "background-color: rgb(26, 138, 223);\n"
    "}";

const char* const kLabelStyleSheet =
    "border-style: outset;\nbackground-color: rgb(242,242,242);\nborder-radius: 5px;\ncolor: rgb(90,90,90);";

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QString::fromLatin1(kLabelStyleSheet));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QTextBrowser* MakeSizeBrowser(QWidget* parent, const char* name)
{
    auto* browser = new QTextBrowser(parent);
    browser->setObjectName(QString::fromLatin1(name));
    browser->setMaximumSize(50, 50);
    return browser;
}

QSpacerItem* HorizontalSpacer(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

void PaperSizeForm::setupUi(QWidget* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaPaperSize"));
    dialog->resize(728, 564);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(6);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    frMain = MakeFrame(dialog, "frMain");
    frMain->setStyleSheet(QString::fromLatin1(kMainStyleSheet));
    verticalLayout = new QVBoxLayout(frMain);
    verticalLayout->setSpacing(10);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(10, 10, 10, 10);

    frEditDetails = MakeFrame(frMain, "frEditDetails");
    horizontalLayout_2 = new QHBoxLayout(frEditDetails);
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 5, 0, 5);
    lblHeader = MakeLabel(frEditDetails, "lblHeader");
    horizontalLayout_2->addWidget(lblHeader);
    verticalLayout->addWidget(frEditDetails);

    frChangePS = MakeFrame(frMain, "frChangePS");
    gridLayout_2 = new QGridLayout(frChangePS);
    gridLayout_2->setSpacing(6);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setContentsMargins(11, 11, 11, 11);
    radioButtonA4 = new QRadioButton(frChangePS);
    radioButtonA4->setObjectName(QStringLiteral("radioButtonA4"));
    lblA4 = MakeLabel(frChangePS, "lblA4");
    radioButtonB4 = new QRadioButton(frChangePS);
    radioButtonB4->setObjectName(QStringLiteral("radioButtonB4"));
    radioButtonB4->setChecked(true);
    lblB4 = MakeLabel(frChangePS, "lblB4");
    radioButtonCS = new QRadioButton(frChangePS);
    radioButtonCS->setObjectName(QStringLiteral("radioButtonCS"));
    lblCustomSize = MakeLabel(frChangePS, "lblCustomSize");
    gridLayout_2->addItem(HorizontalSpacer(400), 0, 0);
    gridLayout_2->addWidget(radioButtonA4, 0, 1);
    gridLayout_2->addWidget(lblA4, 0, 2);
    gridLayout_2->addItem(HorizontalSpacer(400), 0, 3);
    gridLayout_2->addWidget(radioButtonB4, 1, 1);
    gridLayout_2->addWidget(lblB4, 1, 2);
    gridLayout_2->addWidget(radioButtonCS, 2, 1);
    gridLayout_2->addWidget(lblCustomSize, 2, 2);
    gridLayout_2->addItem(HorizontalSpacer(40), 2, 3);
    verticalLayout->addWidget(frChangePS);

    frameCSDimensions = MakeFrame(frMain, "frameCSDimensions");
    horizontalLayout_5 = new QHBoxLayout(frameCSDimensions);
    horizontalLayout_5->setSpacing(6);
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->setContentsMargins(11, 11, 11, 11);
    lblAcknowledgments_4 = MakeLabel(frameCSDimensions, "lblAcknowledgments_4");
    textSquareSize = MakeSizeBrowser(frameCSDimensions, "textSquareSize");
    lblAcknowledgments_3 = MakeLabel(frameCSDimensions, "lblAcknowledgments_3");
    textMarkerSize = MakeSizeBrowser(frameCSDimensions, "textMarkerSize");
    horizontalLayout_5->addWidget(lblAcknowledgments_4);
    horizontalLayout_5->addWidget(textSquareSize);
    horizontalLayout_5->addItem(HorizontalSpacer(100));
    horizontalLayout_5->addWidget(lblAcknowledgments_3);
    horizontalLayout_5->addWidget(textMarkerSize);
    horizontalLayout_5->addItem(HorizontalSpacer(100));
    verticalLayout->addWidget(frameCSDimensions);

    frBtns = MakeFrame(frMain, "frBtns");
    horizontalLayout = new QHBoxLayout(frBtns);
    horizontalLayout->setSpacing(6);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(11, 11, 11, 11);
    horizontalLayout->addItem(HorizontalSpacer(500));
    btnCancelPS = new QPushButton(frBtns);
    btnCancelPS->setObjectName(QStringLiteral("btnCancelPS"));
    btnOKPS = new QPushButton(frBtns);
    btnOKPS->setObjectName(QStringLiteral("btnOKPS"));
    horizontalLayout->addWidget(btnCancelPS);
    horizontalLayout->addWidget(btnOKPS);
    verticalLayout->addWidget(frBtns);

    gridLayout->addWidget(frMain, 0, 0);
    retranslateUi(dialog);
}

void PaperSizeForm::retranslateUi(QWidget* dialog)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("VexaPaperSize", text); };
    dialog->setWindowTitle(tr("Paper Size "));
    lblHeader->setText(tr("Please, choose your calibration paper size"));
    radioButtonA4->setText(QString());
    lblA4->setText(tr("A4"));
    radioButtonB4->setText(QString());
    lblB4->setText(tr("B4"));
    radioButtonCS->setText(QString());
    lblCustomSize->setText(tr("Custom size"));
    lblAcknowledgments_4->setText(tr("Square's size (mm)"));
    lblAcknowledgments_3->setText(tr("Marker's size (mm)"));
    btnCancelPS->setText(tr("Cancel"));
    btnOKPS->setText(tr("OK"));
}
