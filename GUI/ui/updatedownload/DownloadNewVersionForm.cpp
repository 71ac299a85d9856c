/*
 * Builds an application-modal window with a message and a progress bar above a Cancel button.
 * setupUi stacks an upper frame for the message and bar on a lower one for the button, then calls
 * retranslateUi, which needs both the label and the button to exist. The bar starts empty, and
 * nothing here advances it or connects the button.
 */
#include "GUI/ui/updatedownload/DownloadNewVersionForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// No shape and a line width of 0 keep the frame from adding a border to the layout margins.
QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
    return frame;
}

} // namespace

void DownloadNewVersionForm::setupUi(QWidget* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DownloadNewVersion"));
    // Must be set before the window is shown: Qt applies a change of modality only at the next
    // show.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(816, 259);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frMain = MakeFrame(dialog, "frMain");
    frMain->setFrameShadow(QFrame::Plain);
    frMain->setMidLineWidth(0);
    verticalLayout_3 = new QVBoxLayout(frMain);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    frUp = MakeFrame(frMain, "frUp");
    verticalLayout_2 = new QVBoxLayout(frUp);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(30);
    verticalLayout_2->setContentsMargins(30, 40, 30, 40);
    lblText = new QLabel(frUp);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(lblText);
    progressBar = new QProgressBar(frUp);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    verticalLayout_2->addWidget(progressBar);
    verticalLayout_3->addWidget(frUp);

    frBtn = MakeFrame(frMain, "frBtn");
    // Equal minimum and maximum fix the height, so extra height goes to frUp. The margins of 25
    // above and below leave 45 pixels for the button.
    frBtn->setMinimumHeight(95);
    frBtn->setMaximumHeight(95);
    horizontalLayout = new QHBoxLayout(frBtn);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(30, 25, 30, 25);
    // Placed before the button, it pushes the button to the right edge. 625 is only the preferred
    // width; the spacer can shrink in a narrower window.
    horizontalLayout->addItem(new QSpacerItem(625, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnCancel = new QPushButton(frBtn);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout->addWidget(btnCancel);
    verticalLayout_3->addWidget(frBtn);

    verticalLayout->addWidget(frMain);
    retranslateUi(dialog);
}

// Only the label and the button get texts, so the argument is unused and the window title stays
// untouched.
void DownloadNewVersionForm::retranslateUi(QWidget* /*dialog*/)
{
    lblText->setText(QCoreApplication::translate("DownloadNewVersion", "Downloading. Please wait..."));
    btnCancel->setText(QCoreApplication::translate("DownloadNewVersion", "Cancel"));
}
