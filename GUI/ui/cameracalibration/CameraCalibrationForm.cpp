#include "GUI/ui/cameracalibration/CameraCalibrationForm.h"

#include "GUI/ui/FormHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QFrame* MakeFrame(QWidget* parent, const char* name, QFrame::Shape shape, QFrame::Shadow shadow)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(shadow);
    return frame;
}

QFont BoldFont()
{
    QFont font;
    font.setBold(true);
    font.setWeight(75);
    return font;
}

QLabel* MakeStatusLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(BoldFont());
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

} // namespace

void CameraCalibrationForm::setupUi(QDialog* dialog)
{
    InitFormResources();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaCameraCalibration"));
    dialog->resize(963, 802);
    dialog->setWindowIcon(FormIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));

    horizontalLayout = new QHBoxLayout(dialog);
    horizontalLayout->setSpacing(10);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setStyleSheet(QStringLiteral("QWidget #mainWidget{\n\tbackground-color: white;\n}"));
    horizontalLayout_2 = new QHBoxLayout(mainWidget);
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    widget = new QWidget(mainWidget);
    widget->setObjectName(QStringLiteral("widget"));
    verticalLayout_6 = new QVBoxLayout(widget);
    verticalLayout_6->setSpacing(10);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setContentsMargins(0, 0, 0, 0);
    widget_2 = new QWidget(widget);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    horizontalLayout_4 = new QHBoxLayout(widget_2);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    verticalLayout_4 = new QVBoxLayout();
    verticalLayout_4->setSpacing(15);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    frameFirst = MakeFrame(widget_2, "frameFirst", QFrame::NoFrame, QFrame::Sunken);
    frameFirst->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_4->addWidget(frameFirst);
    horizontalLayout_4->addLayout(verticalLayout_4);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    frameTutorial = MakeFrame(widget_2, "frameTutorial", QFrame::StyledPanel, QFrame::Raised);
    frameTutorial->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    verticalLayout = new QVBoxLayout(frameTutorial);
    verticalLayout->setSpacing(5);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frameImage = MakeFrame(frameTutorial, "frameImage", QFrame::NoFrame, QFrame::Sunken);
    frameImage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    horizontalLayout_3 = new QHBoxLayout(frameImage);
    horizontalLayout_3->setSpacing(10);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    labelImage = new QLabel(frameImage);
    labelImage->setObjectName(QStringLiteral("labelImage"));
    labelImage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    labelImage->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    horizontalLayout_3->addWidget(labelImage);
    verticalLayout->addWidget(frameImage);
    frameTitle = MakeFrame(frameTutorial, "frameTitle", QFrame::NoFrame, QFrame::Sunken);
    frameTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    verticalLayout_2 = new QVBoxLayout(frameTitle);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    title = new QLabel(frameTitle);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(BoldFont());
    title->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(title);
    verticalLayout->addWidget(frameTitle);
    gridLayout->addWidget(frameTutorial, 0, 0);

    frameToolBar = MakeFrame(widget_2, "frameToolBar", QFrame::StyledPanel, QFrame::Raised);
    verticalLayout_3 = new QVBoxLayout(frameToolBar);
    verticalLayout_3->setSpacing(30);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(0, 50, 0, 0);
    statusShotCount = MakeStatusLabel(frameToolBar, "statusShotCount");
    statusShotTimer = MakeStatusLabel(frameToolBar, "statusShotTimer");
    statusError = MakeStatusLabel(frameToolBar, "statusError");
    verticalLayout_3->addWidget(statusShotCount);
    verticalLayout_3->addWidget(statusShotTimer);
    verticalLayout_3->addWidget(statusError);
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout->addWidget(frameToolBar, 1, 0);
    horizontalLayout_4->addLayout(gridLayout);

    verticalLayout_6->addWidget(widget_2);
    horizontalLayout_2->addWidget(widget);
    horizontalLayout->addWidget(mainWidget);

    retranslateUi(dialog);
}

void CameraCalibrationForm::retranslateUi(QDialog* dialog)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("VexaCameraCalibration", text); };
    dialog->setWindowTitle(tr("Camera Calibration"));
    labelImage->setText(QString());
    title->setText(tr("Title"));
    statusShotCount->setText(tr("statusShotCount"));
    statusShotTimer->setText(tr("statusShotTimer"));
    statusError->setText(tr("statusError"));
}
