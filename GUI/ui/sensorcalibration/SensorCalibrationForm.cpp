/*
 * Registers the compiled icons and builds a dialog with a status line on top, an expanding output
 * area in the middle and a diameter scroll bar with a reset button below. setupUi works from the
 * outer layout inwards, adds each finished row to verticalLayout_6 from top to bottom, and calls
 * retranslateUi once all labels exist. The Qt parents own the widgets. The resource function is
 * separate from the form because the scan form uses the same reset icons and calls it too.
 */
#include "GUI/ui/sensorcalibration/SensorCalibrationForm.h"

#include "GUI/ui/FormHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// Outside any namespace, as the resource's registration function is.
static void RegisterSensorCalibrationIcons()
{
    // The macro's argument is the base name of the resource file, written without quotes. It turns
    // into part of a function name, so a wrong name shows up as a link error and not at run time.
    Q_INIT_RESOURCE(sensorcalibration_icons);
}

void InitSensorCalibrationResources()
{
    // The initializer of a local static runs once, even if several threads arrive together, so
    // whichever form is set up first does the registration and later calls just pass the check.
    // The cast to void keeps the unused variable from raising a warning.
    static const bool registered = [] {
        InitFormResources();
        RegisterSensorCalibrationIcons();
        return true;
    }();
    (void)registered;
}

namespace {

// The :checked colour comes after the :hover one and wins while the mouse is over a checked
// button. The background rule depends on the object name mainWidget set in setupUi.
const char* const kMainStyleSheet =
    "QToolButton{\n"
    "color: rgb(22, 113, 184);\n"
    "}\n"
    "QToolButton:selected, QToolButton:hover{\n"
    "color: rgb(26, 138, 223);\n"
    "}\n"
    "QToolButton:checked{\n"
    "color: rgb(167, 176, 255);\n"
    "}\n"
    "QToolButton:disabled{\n"
    "color: rgb(182, 182, 182);\n"
    "}\n"
    "QToolButton:pressed, QToolButton:hover, QToolButton:checked{\n"
    "border: none;\n"
    "}\n"
    "QWidget #mainWidget{\n"
    "background-color: white;\n"
    "}";

} // namespace

void SensorCalibrationForm::setupUi(QDialog* dialog)
{
    // Comes before the icons below are built, because their paths point into the compiled
    // resources.
    InitSensorCalibrationResources();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaSensorCalibration"));
    dialog->resize(1049, 747);
    dialog->setWindowIcon(FormIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));

    horizontalLayout = new QHBoxLayout(dialog);
    horizontalLayout->setSpacing(10);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setStyleSheet(QString::fromLatin1(kMainStyleSheet));
    horizontalLayout_2 = new QHBoxLayout(mainWidget);
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(mainWidget);
    frame->setObjectName(QStringLiteral("frame"));
    verticalLayout_6 = new QVBoxLayout(frame);
    verticalLayout_6->setSpacing(0);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setContentsMargins(0, 0, 0, 0);

    frame_4 = new QFrame(frame);
    frame_4->setObjectName(QStringLiteral("frame_4"));
    horizontalLayout_5 = new QHBoxLayout(frame_4);
    horizontalLayout_5->setSpacing(10);
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
    status = new QLabel(frame_4);
    status->setObjectName(QStringLiteral("status"));
    QFont bold;
    bold.setBold(true);
    bold.setWeight(75);
    status->setFont(bold);
    // With an alignment given, the label keeps its hinted width and sits in the centre of the row
    // instead of filling it.
    horizontalLayout_5->addWidget(status, 0, Qt::AlignHCenter);
    verticalLayout_6->addWidget(frame_4);

    frameOutput = new QFrame(frame);
    frameOutput->setObjectName(QStringLiteral("frameOutput"));
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A newly built QSizePolicy has the height-for-width flag cleared, so the flag is copied from
    // the widget's current policy before that one is replaced. The two policies further down do
    // the same.
    expanding.setHeightForWidth(frameOutput->sizePolicy().hasHeightForWidth());
    frameOutput->setSizePolicy(expanding);
    frameOutput->setFrameShape(QFrame::NoFrame);
    frameOutput->setFrameShadow(QFrame::Sunken);
    horizontalLayout_4 = new QHBoxLayout(frameOutput);
    horizontalLayout_4->setSpacing(10);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    // Created without a parent because frameOutput already has horizontalLayout_4 as its layout;
    // addLayout then adopts it. It stays empty here, and widgets put into it later become children
    // of frameOutput.
    mainLayout = new QGridLayout();
    mainLayout->setSpacing(0);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    horizontalLayout_4->addLayout(mainLayout);
    verticalLayout_6->addWidget(frameOutput);

    cylinderParameter = new QFrame(frame);
    cylinderParameter->setObjectName(QStringLiteral("cylinderParameter"));
    cylinderParameter->setFrameShape(QFrame::NoFrame);
    cylinderParameter->setFrameShadow(QFrame::Raised);
    horizontalLayout_6 = new QHBoxLayout(cylinderParameter);
    horizontalLayout_6->setSpacing(10);
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    horizontalLayout_6->setContentsMargins(0, 0, 0, 0);
    lblDiameter = new QLabel(cylinderParameter);
    lblDiameter->setObjectName(QStringLiteral("lblDiameter"));
    QSizePolicy minimumWidth(QSizePolicy::Minimum, QSizePolicy::Preferred);
    minimumWidth.setHeightForWidth(lblDiameter->sizePolicy().hasHeightForWidth());
    lblDiameter->setSizePolicy(minimumWidth);
    horizontalLayout_6->addWidget(lblDiameter);
    lblDiameterValue = new QLabel(cylinderParameter);
    lblDiameterValue->setObjectName(QStringLiteral("lblDiameterValue"));
    horizontalLayout_6->addWidget(lblDiameterValue);
    scrollDiameter = new QScrollBar(cylinderParameter);
    scrollDiameter->setObjectName(QStringLiteral("scrollDiameter"));
    QSizePolicy slider(QSizePolicy::Expanding, QSizePolicy::Fixed);
    slider.setHeightForWidth(scrollDiameter->sizePolicy().hasHeightForWidth());
    // Setting the policy explicitly also keeps setOrientation below from transposing it, so
    // Expanding stays the horizontal part and Fixed the vertical one.
    scrollDiameter->setSizePolicy(slider);
    scrollDiameter->setMinimumSize(QSize(0, 30));
    // The maximum has to come before the value, since setValue clamps to the current range. With
    // the default maximum of 99, a value of 250 set first would end up as 99; in this order the
    // bar starts at 250 of 1000.
    scrollDiameter->setMaximum(1000);
    // Nothing outside the form can be connected to the new scroll bar yet, so no slot sees this
    // first change. Code that needs the starting value has to read it after setupUi.
    scrollDiameter->setValue(250);
    // With tracking on, valueChanged is emitted throughout a drag and not just on release, so
    // connected slots should be able to run often.
    scrollDiameter->setTracking(true);
    scrollDiameter->setOrientation(Qt::Horizontal);
    horizontalLayout_6->addWidget(scrollDiameter);
    btnResetObjectParams = new QToolButton(cylinderParameter);
    btnResetObjectParams->setObjectName(QStringLiteral("btnResetObjectParams"));
    btnResetObjectParams->setIcon(FormThreeStateIcon(QStringLiteral(":/Revidovuz/icons/white_reset.ico"),
                                                     QStringLiteral(":/Revidovuz/icons/white_reset_locked.ico"),
                                                     QStringLiteral(":/Revidovuz/icons/white_reset_selected.ico"),
                                                     IconStates::OffOnly));
    btnResetObjectParams->setIconSize(QSize(32, 32));
    btnResetObjectParams->setAutoRaise(true);
    horizontalLayout_6->addWidget(btnResetObjectParams);
    verticalLayout_6->addWidget(cylinderParameter);

    horizontalLayout_2->addWidget(frame);
    horizontalLayout->addWidget(mainWidget);
    retranslateUi(dialog);
}

// May be called again when the language changes. It puts lblDiameterValue back to "0 mm/0 inch"
// whatever the scroll bar's position, so the caller refreshes that label afterwards. The status
// label is not touched and keeps its text.
void SensorCalibrationForm::retranslateUi(QDialog* dialog)
{
    const char* context = "VexaSensorCalibration";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Camera Calibration"));
    lblDiameter->setText(QCoreApplication::translate(context, "Diameter:"));
    lblDiameterValue->setText(QCoreApplication::translate(context, "0 mm/0 inch"));
    btnResetObjectParams->setText(QCoreApplication::translate(context, "Reset"));
}
