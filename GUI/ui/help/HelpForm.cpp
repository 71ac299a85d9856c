/*
 * Builds a framed window with three rows, each a button beside a descriptive label, and an Ok
 * button at the bottom right. setupUi makes the outer frame, has MakeRow produce each row and fill
 * the matching members, then stacks the rows and lets retranslateUi write the texts. Look comes
 * from two style sheets: one on the outer frame that cascades to the buttons, one set on each row
 * label.
 */
#include "GUI/ui/help/HelpForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The border rule finds its frame by object name, so renaming "frMain" in setupUi would lose the
// border and white background. The QPushButton rules have no name and reach all push buttons below
// that frame, Ok included.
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

// No selector here: the declarations apply to the label they are set on.
const char* const kLabelStyleSheet =
    "border-style: outset;\nbackground-color: rgb(242,242,242);\nborder-radius: 5px;\ncolor: rgb(90,90,90);";

// One button-and-label row; the label takes the larger share.
QFrame* MakeRow(QWidget* parent, const char* frameName, const char* layoutName, const char* buttonName,
                const char* labelName, bool labelExpands, QHBoxLayout*& layout, QPushButton*& button, QLabel*& label)
{
    // The row comes back through two routes: the frame as the return value, its layout, button and
    // label through the reference parameters, which overwrite the caller's pointers. The frame has
    // a parent but is in no layout yet; the caller must add it.
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(frameName));
    frame->setFrameShape(QFrame::NoFrame);
    layout = new QHBoxLayout(frame);
    layout->setObjectName(QString::fromLatin1(layoutName));
    layout->setSpacing(10);
    layout->setContentsMargins(0, 5, 0, 5);
    button = new QPushButton(frame);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // In a QDialog, Enter can press an auto-default button; turning this off keeps the row buttons
    // out of that choice.
    button->setAutoDefault(false);
    label = new QLabel(frame);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString::fromLatin1(kLabelStyleSheet));
    // Without the flag the label keeps QLabel's default size policy and gets its width from the
    // stretch below.
    if (labelExpands)
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(button);
    layout->addWidget(label);
    // Must follow the addWidget calls, because setStretch addresses existing items by index:
    // button 35, label 65.
    layout->setStretch(0, 35);
    layout->setStretch(1, 65);
    return frame;
}

} // namespace

void HelpForm::setupUi(QWidget* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaHelp"));
    dialog->resize(417, 253);
    verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    frMain = new QFrame(dialog);
    frMain->setObjectName(QStringLiteral("frMain"));
    frMain->setFrameShape(QFrame::StyledPanel);
    frMain->setFrameShadow(QFrame::Raised);
    frMain->setStyleSheet(QString::fromLatin1(kMainStyleSheet));
    verticalLayout = new QVBoxLayout(frMain);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(10, 10, 10, 10);
    frEditDetails = MakeRow(frMain, "frEditDetails", "horizontalLayout_2", "btnAbout", "lblAbout", true,
                            horizontalLayout_2, btnAbout, lblAbout);
    // Frame names do not tell the content: frChangePsw holds the manual row and frLogout the
    // acknowledgments row. Go by the button and label members.
    frChangePsw = MakeRow(frMain, "frChangePsw", "horizontalLayout_3", "btnManual", "lblManual", false,
                          horizontalLayout_3, btnManual, lblManual);
    frLogout = MakeRow(frMain, "frLogout", "horizontalLayout_4", "btnAcknowledgments", "lblAcknowledgments", true,
                       horizontalLayout_4, btnAcknowledgments, lblAcknowledgments);
    verticalLayout->addWidget(frEditDetails);
    verticalLayout->addWidget(frChangePsw);
    verticalLayout->addWidget(frLogout);
    // Takes up spare height, so the rows stay at the top and the Ok bar at the bottom when the
    // window grows.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    frBtns = new QFrame(frMain);
    frBtns->setObjectName(QStringLiteral("frBtns"));
    horizontalLayout = new QHBoxLayout(frBtns);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnOk = new QPushButton(frBtns);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    horizontalLayout->addWidget(btnOk);
    horizontalLayout->setStretch(0, 75);
    horizontalLayout->setStretch(1, 25);
    verticalLayout->addWidget(frBtns);
    verticalLayout_2->addWidget(frMain);
    retranslateUi(dialog);
}

void HelpForm::retranslateUi(QWidget* dialog)
{
    // Each English literal is both the lookup key in the context and the text shown when no
    // translation is loaded, so rewording one detaches its existing translations.
    const auto tr = [](const char* text) { return QCoreApplication::translate("VexaHelp", text); };
    dialog->setWindowTitle(tr("Help"));
    btnAbout->setText(tr("About"));
    lblAbout->setText(tr("Open about"));
    btnManual->setText(tr("Manual"));
    lblManual->setText(tr("Show manual"));
    btnAcknowledgments->setText(tr("Acknowledgments"));
    lblAcknowledgments->setText(tr("Show Acknowledgments"));
    btnOk->setText(tr("Ok"));
}
