/*
 * Builds a modal dialog as one column: a bold hint line, an empty frame that takes the spare
 * height, and a row of diameter and height sliders with a reset button. setupUi creates the tree
 * from the outside in, with small local helpers for the repeated settings, and ends with
 * retranslateUi, which dereferences the labels and so cannot run earlier. Parents given at
 * construction own the widgets; the form object keeps plain pointers to them. Values, ranges and
 * signal connections are left to the code that uses the form.
 */
#include "GUI/ui/scan/ScanForm.h"

#include "GUI/ui/FormHelpers.h"
#include "GUI/ui/sensorcalibration/SensorCalibrationForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Rules of equal specificity are settled by order, the last match winning: a checked button under
// the mouse keeps the :checked colour, and a disabled one turns grey even when checked. The white
// background is bound to the object name fusionWidget, so renaming that widget loses it.
const char* const kFusionStyleSheet =
    "QToolButton{\n"
    "color: rgb(22, 113, 184);\n"
    "selection-color: yellow;\n"
    "}\n"
    "QToolButton:selected, QToolButton:hover{\n"
    "color: rgb(26, 138, 223);\n"
    "}\n"
    "QToolButton:pressed, QToolButton:hover{\n"
    "border: none;\n"
    "}\n"
    "QToolButton:checked{\n"
    "color: rgb(167, 176, 255);\n"
    "}\n"
    "QToolButton:disabled{\n"
    "color: rgb(182, 182, 182);\n"
    "}\n"
    "QWidget #fusionWidget{\n"
    "background-color: white;\n"
    "}";

// Passing the parent to the constructor installs the layout on it, so the parent must not have a
// layout yet. Margins start at zero; a caller that wants others sets them afterwards, as
// horizontalLayout_3 does.
QHBoxLayout* NewHBox(QWidget* parent, const char* name, int spacing)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setSpacing(spacing);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QFrame* NewFrame(QWidget* parent, const char* name, QFrame::Shape shape, QFrame::Shadow shadow)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(shadow);
    return frame;
}

// The Minimum horizontal policy makes the text's size hint the lower bound of the width, so the
// sliders in the same row cannot squeeze the label.
QLabel* NewLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    label->setSizePolicy(policy);
    return label;
}

// No range is set here, so the slider keeps Qt's default of 0 to 99 until the form's user sets
// another.
QSlider* NewSlider(QWidget* parent, const char* name)
{
    auto* slider = new QSlider(parent);
    slider->setObjectName(QLatin1String(name));
    slider->setMinimumSize(QSize(0, 35));
    // QSlider starts out vertical when built from a parent alone; turning it also transposes its
    // default size policy, so it stretches sideways.
    slider->setOrientation(Qt::Horizontal);
    return slider;
}

} // namespace

void ScanForm::setupUi(QDialog* dialog)
{
    // The reset icons are the sensor calibration form's.
    InitSensorCalibrationResources();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Scan"));
    // Modality must be set before the dialog is shown, since a change to a visible window has no
    // effect until it is hidden and shown again. setModal(true) below asks for the same
    // application-wide modality.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(1345, 884);
    dialog->setFocusPolicy(Qt::NoFocus);
    dialog->setWindowIcon(FormIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    dialog->setSizeGripEnabled(false);
    dialog->setModal(true);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    fusionWidget = new QWidget(dialog);
    fusionWidget->setObjectName(QStringLiteral("fusionWidget"));
    fusionWidget->setMinimumSize(QSize(800, 600));
    fusionWidget->setStyleSheet(QString::fromLatin1(kFusionStyleSheet));
    horizontalLayout_2 = NewHBox(fusionWidget, "horizontalLayout_2", 10);

    frame_main = NewFrame(fusionWidget, "frame_main", QFrame::NoFrame, QFrame::Plain);
    frame_main->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
    verticalLayout_2 = new QVBoxLayout(frame_main);
    verticalLayout_2->setSpacing(5);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 5, 0, 0);

    frame_2 = NewFrame(frame_main, "frame_2", QFrame::StyledPanel, QFrame::Raised);
    QFont bold;
    bold.setBold(true);
    bold.setWeight(75);
    frame_2->setFont(bold);
    verticalLayout_9 = new QVBoxLayout(frame_2);
    verticalLayout_9->setSpacing(0);
    verticalLayout_9->setObjectName(QStringLiteral("verticalLayout_9"));
    verticalLayout_9->setContentsMargins(0, 0, 0, 0);
    scanHint = new QLabel(frame_2);
    scanHint->setObjectName(QStringLiteral("scanHint"));
    // The label's own font takes precedence over the bold one of frame_2, so a change to the
    // frame's font does not alter the hint's size or weight.
    QFont hintFont;
    hintFont.setPointSize(8);
    hintFont.setBold(true);
    hintFont.setWeight(75);
    scanHint->setFont(hintFont);
    scanHint->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    verticalLayout_9->addWidget(scanHint);
    verticalLayout_2->addWidget(frame_2);

    frameTop = NewFrame(frame_main, "frameTop", QFrame::StyledPanel, QFrame::Raised);
    horizontalLayout_5 = NewHBox(frameTop, "horizontalLayout_5", 5);
    frame = NewFrame(frameTop, "frame", QFrame::NoFrame, QFrame::Sunken);
    // Expanding in both directions carries up through the layout of frameTop, so extra height goes
    // to this row and not to the hint or the sliders. The frame gets no layout or child here.
    frame->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    horizontalLayout_5->addWidget(frame);
    verticalLayout_2->addWidget(frameTop);

    cylinderParameter = NewFrame(frame_main, "cylinderParameter", QFrame::NoFrame, QFrame::Raised);
    cylinderParameter->setStyleSheet(QString());
    horizontalLayout_3 = NewHBox(cylinderParameter, "horizontalLayout_3", 10);
    // Replaces the zero margins from NewHBox; the order of the two calls matters.
    horizontalLayout_3->setContentsMargins(10, 20, 10, 0);
    lblDiameter = NewLabel(cylinderParameter, "lblDiameter");
    lblDiameterValue = NewLabel(cylinderParameter, "lblDiameterValue");
    scrollDiameter = NewSlider(cylinderParameter, "scrollDiameter");
    // The height labels keep QLabel's default size policy, unlike the diameter labels from
    // NewLabel.
    lblHeight = new QLabel(cylinderParameter);
    lblHeight->setObjectName(QStringLiteral("lblHeight"));
    lblHeightValue = new QLabel(cylinderParameter);
    lblHeightValue->setObjectName(QStringLiteral("lblHeightValue"));
    scrollHeight = NewSlider(cylinderParameter, "scrollHeight");
    btnResetObjectParams = new QToolButton(cylinderParameter);
    btnResetObjectParams->setObjectName(QStringLiteral("btnResetObjectParams"));
    btnResetObjectParams->setIcon(FormThreeStateIcon(QStringLiteral(":/Revidovuz/icons/white_reset.ico"),
                                                     QStringLiteral(":/Revidovuz/icons/white_reset_locked.ico"),
                                                     QStringLiteral(":/Revidovuz/icons/white_reset_selected.ico"),
                                                     IconStates::OffOnly));
    btnResetObjectParams->setIconSize(QSize(32, 32));
    btnResetObjectParams->setAutoRaise(true);
    // A braced list needs a single element type, hence the casts to QWidget*. The order in the
    // list is the order on screen from left to right.
    for (QWidget* item : {static_cast<QWidget*>(lblDiameter), static_cast<QWidget*>(lblDiameterValue),
                          static_cast<QWidget*>(scrollDiameter), static_cast<QWidget*>(lblHeight),
                          static_cast<QWidget*>(lblHeightValue), static_cast<QWidget*>(scrollHeight),
                          static_cast<QWidget*>(btnResetObjectParams)})
        horizontalLayout_3->addWidget(item);
    verticalLayout_2->addWidget(cylinderParameter);

    horizontalLayout_2->addWidget(frame_main);
    gridLayout->addWidget(fusionWidget, 0, 0, 2, 1);
    retranslateUi(dialog);
}

// Can run again after a language change, but each run also clears scanHint and puts both value
// labels back to "0 mm/0 inch" without moving the sliders. The caller then has to write the
// current hint and values again.
void ScanForm::retranslateUi(QDialog* dialog)
{
    const char* context = "Scan";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Revidovuz Depth Studio"));
    scanHint->setText(QString());
    lblDiameter->setText(QCoreApplication::translate(context, "Diameter:"));
    lblDiameterValue->setText(QCoreApplication::translate(context, "0 mm/0 inch"));
    lblHeight->setText(QCoreApplication::translate(context, "Height:"));
    lblHeightValue->setText(QCoreApplication::translate(context, "0 mm/0 inch"));
    // A QToolButton shows just its icon by default, so this text is not painted while the icon is
    // present.
    btnResetObjectParams->setText(QCoreApplication::translate(context, "Reset"));
}
