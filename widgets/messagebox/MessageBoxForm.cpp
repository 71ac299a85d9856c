#include "widgets/messagebox/MessageBoxForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* const kContext = "VexaMessageBox";

QFrame* MakeFlatFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

} // namespace

void MessageBoxForm::Setup(QWidget* box)
{
    if (box->objectName().isEmpty())
        box->setObjectName(QStringLiteral("VexaMessageBox"));
    box->resize(536, 229);
    box->setStyleSheet(QStringLiteral("QWidget#MainWidget{background-color: white;}\n"
                                      "QFrame#frame{border-color: rgb(0, 0, 0); border-style: solid; "
                                      "border-width: 1px;}\n"));

    verticalLayout_2 = new QVBoxLayout(box);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(10);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    MainWidget = new QWidget(box);
    MainWidget->setObjectName(QStringLiteral("MainWidget"));
    verticalLayout = new QVBoxLayout(MainWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frame = MakeFlatFrame(MainWidget, "frame");
    verticalLayout_3 = new QVBoxLayout(frame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(15);
    verticalLayout_3->setContentsMargins(15, 15, 15, 15);

    textBrowser = new QTextBrowser(frame);
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    textBrowser->setFrameShape(QFrame::NoFrame);
    textBrowser->setOpenExternalLinks(true);
    txtEdit = new QLineEdit(frame);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    chBox = new QCheckBox(frame);
    chBox->setObjectName(QStringLiteral("chBox"));

    frameButton = MakeFlatFrame(frame, "frameButton");
    frameButton->setStyleSheet(QStringLiteral("border: 0px;"));
    horizontalLayout = new QHBoxLayout(frameButton);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(20);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    btnOk = new QPushButton(frameButton);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(frameButton);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnCancel2 = new QPushButton(frameButton);
    btnCancel2->setObjectName(QStringLiteral("btnCancel2"));
    horizontalLayout->addItem(spacer);
    horizontalLayout->addWidget(btnOk);
    horizontalLayout->addWidget(btnCancel);
    horizontalLayout->addWidget(btnCancel2);
    horizontalLayout->setStretch(0, 40);
    horizontalLayout->setStretch(1, 20);
    horizontalLayout->setStretch(2, 20);
    horizontalLayout->setStretch(3, 20);

    verticalLayout_3->addWidget(textBrowser);
    verticalLayout_3->addWidget(txtEdit);
    verticalLayout_3->addWidget(chBox);
    verticalLayout_3->addWidget(frameButton);
    verticalLayout_3->setStretch(0, 60);
    verticalLayout_3->setStretch(1, 15);
    verticalLayout_3->setStretch(2, 10);
    verticalLayout_3->setStretch(3, 15);

    verticalLayout->addWidget(frame);
    verticalLayout_2->addWidget(MainWidget);

    box->setWindowTitle(QCoreApplication::translate(kContext, "Message Box"));
    chBox->setText(QCoreApplication::translate(kContext, "Do you want anything?"));
    btnOk->setText(QCoreApplication::translate(kContext, "Ok"));
    btnCancel->setText(QCoreApplication::translate(kContext, "Cancel"));
    btnCancel2->setText(QCoreApplication::translate(kContext, "Cancel"));
}
