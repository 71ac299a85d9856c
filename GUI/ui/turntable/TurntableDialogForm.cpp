/*
 * Builds the turntable control panel: a drag handle at the top right, then a title, a time label
 * with slider and check box, and a start button. Two widgets deep, it switches to nested layouts,
 * which own no widget, so the controls are parented to borderFrame directly. The icon resource is
 * registered once, before the handle's picture is loaded. Slider movement, the check box and the
 * button are not connected here, and the time text does not follow the slider by itself.
 */
#include "GUI/ui/turntable/TurntableDialogForm.h"

#include "widgets/inputs/DragWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const char* const kContext = "TurntableDialog";
}

// Outside any namespace, as the resource's registration function is.
static void RegisterTurntableDialogIcons()
{
    Q_INIT_RESOURCE(turntable_dialog_icons);
}

void InitTurntableDialogResources()
{
    // The comma expression calls the void function and then yields true, which gives the static
    // something to store. Its initialisation happens once, so repeated calls do not register the
    // icons again.
    static const bool registered = (RegisterTurntableDialogIcons(), true);
    (void)registered;
}

void TurntableDialogForm::setupUi(QWidget* panel)
{
    InitTurntableDialogResources();
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("TurntableDialog"));
    panel->resize(284, 217);
    verticalLayout_5 = new QVBoxLayout(panel);
    verticalLayout_5->setSpacing(0);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    verticalLayout_5->setContentsMargins(3, 3, 3, 3);
    borderFrame = new QFrame(panel);
    borderFrame->setObjectName(QStringLiteral("borderFrame"));
    borderFrame->setFrameShape(QFrame::NoFrame);
    borderFrame->setFrameShadow(QFrame::Plain);
    borderFrame->setLineWidth(0);
    verticalLayout_6 = new QVBoxLayout(borderFrame);
    verticalLayout_6->setSpacing(0);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setContentsMargins(3, 3, 3, 3);

    // Created without a parent, so it belongs to nobody until addLayout below hands it to
    // verticalLayout_6.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // setContentsMargins takes all four sides, so the current margins are read first and the
    // bottom one is passed back unchanged. controlLayout and rotationLayout below use the same
    // pattern.
    const QMargins defaults = horizontalLayout->contentsMargins();
    horizontalLayout->setContentsMargins(30, 5, 15, defaults.bottom());
    // Takes the spare width and so pushes the drag handle to the right edge, 15 pixels from the
    // layout's border.
    horizontalSpacer = new QSpacerItem(40, 5, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    dragFrame = new DragWidget(borderFrame);
    dragFrame->setObjectName(QStringLiteral("dragFrame"));
    dragFrame->setCursor(QCursor(Qt::OpenHandCursor));
    horizontalLayout_4 = new QHBoxLayout(dragFrame);
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    dotsLabel = new QLabel(dragFrame);
    dotsLabel->setObjectName(QStringLiteral("dotsLabel"));
    // The label covers dragFrame completely, as the layout has no margins, so this is the cursor
    // seen over the handle. A QLabel showing only a picture ignores mouse presses, and they pass
    // on to dragFrame.
    dotsLabel->setCursor(QCursor(Qt::OpenHandCursor));
    dotsLabel->setPixmap(QPixmap(QStringLiteral(":/Revidovuz/icons/grey/turntable/dots.svg")));
    dotsLabel->setAlignment(Qt::AlignCenter);
    horizontalLayout_4->addWidget(dotsLabel);
    horizontalLayout->addWidget(dragFrame);
    verticalLayout_6->addLayout(horizontalLayout);

    controlLayout = new QVBoxLayout();
    controlLayout->setSpacing(20);
    controlLayout->setObjectName(QStringLiteral("controlLayout"));
    const QMargins controlDefaults = controlLayout->contentsMargins();
    controlLayout->setContentsMargins(30, controlDefaults.top(), 30, 30);
    titleLabel = new QLabel(borderFrame);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setStyleSheet(QString());
    controlLayout->addWidget(titleLabel);
    rotationLayout = new QVBoxLayout();
    rotationLayout->setSpacing(12);
    rotationLayout->setObjectName(QStringLiteral("rotationLayout"));
    const QMargins rotationDefaults = rotationLayout->contentsMargins();
    rotationLayout->setContentsMargins(rotationDefaults.left(), rotationDefaults.top(), rotationDefaults.right(), 10);
    timeLabel = new QLabel(borderFrame);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setStyleSheet(QString());
    rotationLayout->addWidget(timeLabel);
    speedSlider = new QSlider(borderFrame);
    speedSlider->setObjectName(QStringLiteral("speedSlider"));
    // No range is set, so QSlider's default of 0 to 99 applies and 49 fits. If a caller sets
    // another range, the value is clamped to it.
    speedSlider->setValue(49);
    // Required, because a QSlider created without an orientation is vertical.
    speedSlider->setOrientation(Qt::Horizontal);
    rotationLayout->addWidget(speedSlider);
    infiniteRotationChb = new QCheckBox(borderFrame);
    infiniteRotationChb->setObjectName(QStringLiteral("infiniteRotationChb"));
    rotationLayout->addWidget(infiniteRotationChb);
    controlLayout->addLayout(rotationLayout);
    startStopBtn = new QPushButton(borderFrame);
    startStopBtn->setObjectName(QStringLiteral("startStopBtn"));
    controlLayout->addWidget(startStopBtn);
    verticalLayout_6->addLayout(controlLayout);
    // Item 1 is controlLayout. The handle row keeps stretch 0, so extra height goes to the
    // controls.
    verticalLayout_6->setStretch(1, 1);

    verticalLayout_5->addWidget(borderFrame);
    retranslateUi(panel);
}

// Writes the starting texts whatever the current state. If it runs again while a caller shows
// another turn time or another button text, "75 sec" and "Start rotation" come back, and the
// caller has to restore its own.
void TurntableDialogForm::retranslateUi(QWidget* panel)
{
    panel->setWindowTitle(QCoreApplication::translate(kContext, "Form"));
    titleLabel->setText(QCoreApplication::translate(kContext, "Turntable control panel"));
    timeLabel->setText(QCoreApplication::translate(kContext, "Full turn time: 75 sec"));
    infiniteRotationChb->setText(QCoreApplication::translate(kContext, "Continuous rotation"));
    startStopBtn->setText(QCoreApplication::translate(kContext, "Start rotation"));
}
