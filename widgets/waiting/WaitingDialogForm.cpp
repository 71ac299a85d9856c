#include "widgets/waiting/WaitingDialogForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* const kContext = "VexaWaitingDialog";

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

} // namespace

void WaitingDialogForm::Setup(QWidget* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaWaitingDialog"));
    dialog->resize(546, 135);

    auto* verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    frMain = MakeFrame(dialog, "frMain");
    frMain->setStyleSheet(QString());
    verticalLayout_2->addWidget(frMain);

    auto* verticalLayout = new QVBoxLayout(frMain);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frView = MakeFrame(frMain, "frView");
    frButtons = MakeFrame(frMain, "frButtons");
    verticalLayout->addWidget(frView, 60);
    verticalLayout->addWidget(frButtons, 40);

    auto* verticalLayout_3 = new QVBoxLayout(frView);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(10);
    verticalLayout_3->setContentsMargins(30, 30, 30, 20);
    lblStatus = new QLabel(frView);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    verticalLayout_3->addWidget(lblStatus);

    auto* horizontalLayout = new QHBoxLayout(frButtons);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(30, 20, 30, 20);
    horizontalLayout->addItem(new QSpacerItem(343, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnCancel = new QPushButton(frButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout->addWidget(btnCancel);
    horizontalLayout->setStretch(0, 70);
    horizontalLayout->setStretch(1, 30);

    dialog->setWindowTitle(QCoreApplication::translate(kContext, "Exporting..."));
    lblStatus->setText(QCoreApplication::translate(kContext, "Your scan is being processed"));
    btnCancel->setText(QCoreApplication::translate(kContext, "Cancel"));
}
