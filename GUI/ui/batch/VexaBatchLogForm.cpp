#include "GUI/ui/batch/VexaBatchLogForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaBatchLog";

QFrame* PlainFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

} // namespace

void VexaBatchLogForm::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("VexaBatchLog"));
    widget->resize(1038, 568);
    widget->setStyleSheet(QString());
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frMain = PlainFrame(widget, "frMain");
    verticalLayout_2 = new QVBoxLayout(frMain);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frUp = PlainFrame(frMain, "frUp");
    verticalLayout_3 = new QVBoxLayout(frUp);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(20);
    verticalLayout_3->setContentsMargins(30, 25, 30, 25);
    lblTitle = new QLabel(frUp);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setLineWidth(0);
    verticalLayout_3->addWidget(lblTitle);
    frView = PlainFrame(frUp, "frView");
    verticalLayout_4 = new QVBoxLayout(frView);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(6);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    verticalLayout_3->addWidget(frView);
    verticalLayout_3->setStretch(1, 1);
    verticalLayout_2->addWidget(frUp);

    frButtons = PlainFrame(frMain, "frButtons");
    horizontalLayout = new QHBoxLayout(frButtons);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(30, 25, 30, 25);
    horizontalSpacer = new QSpacerItem(888, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    btnOk = new QPushButton(frButtons);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    horizontalLayout->addWidget(btnOk);
    verticalLayout_2->addWidget(frButtons);
    verticalLayout_2->setStretch(0, 390);
    verticalLayout_2->setStretch(1, 85);

    verticalLayout->addWidget(frMain);
    retranslateUi(widget);
}

void VexaBatchLogForm::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate(kContext, "Batch Processing"));
    lblTitle->setText(QCoreApplication::translate(kContext, "Batch processing"));
    btnOk->setText(QCoreApplication::translate(kContext, "Ok"));
}
