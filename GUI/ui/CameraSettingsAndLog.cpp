// The strip of depth-sensor controls below the pages and the log box under
// it. The ranges are start values: the sensor's settings panel replaces them.
#include "GUI/ui/RevidovuzClass.h"

#include "GUI/ui/FormHelpers.h"
#include "GUI/ui/FormStyleSheets.h"
#include "widgets/controls/ComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSizePolicy>
#include <QSlider>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a group box with a ready row layout inside. `layout` is a reference to the caller's
// pointer, so the form member itself is set here and can take controls right after the call.
// Giving the group to the QHBoxLayout constructor installs the layout, and the group then owns it.
// The group is a child of `parent` but stands in no layout yet: the caller has to add it to the
// strip.
QGroupBox* NewGroup(QWidget* parent, const char* name, QHBoxLayout*& layout, const char* layoutName)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromUtf8(name));
    layout = new QHBoxLayout(group);
    layout->setSpacing(5);
    layout->setObjectName(QString::fromUtf8(layoutName));
    layout->setContentsMargins(5, 0, 5, 0);
    return group;
}

// Makes a horizontal slider that starts at 0, a value that lies in each range passed below: with
// -6 to 0 the handle starts at the upper end, with 0 to 6 or 0 to 100 at the lower end. Qt would
// clamp a start value outside the range.
QSlider* NewSlider(QWidget* parent, const char* name, int minimum, int maximum, int singleStep,
                   bool explicitTicks)
{
    auto* slider = new QSlider(parent);
    slider->setObjectName(QString::fromUtf8(name));
    slider->setMinimumSize(QSize(0, 35));
    slider->setMinimum(minimum);
    slider->setMaximum(maximum);
    slider->setSingleStep(singleStep);
    // With a page step of 0, Page Up and Page Down leave the value alone; the arrow keys still
    // move it by the single step.
    slider->setPageStep(0);
    slider->setValue(0);
    // A QSlider made without an orientation is vertical, so the strip needs this call.
    slider->setOrientation(Qt::Horizontal);
    slider->setInvertedAppearance(false);
    // NoTicks is also QSlider's default, so a slider made with false shows no ticks either.
    if (explicitTicks)
        slider->setTickPosition(QSlider::NoTicks);
    return slider;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

} // namespace

// Needs frame_3 and verticalLayout_6 to exist: the strip and the log box become children of the
// one and rows of the other. Each group is filled and then added to the strip, so the order from
// left to right is the order of the addWidget calls; creation order also gives the default Tab
// order. Titles and texts stay blank until retranslateCameraSettingsAndLog runs.
void RevidovuzClass::setupCameraSettingsAndLog()
{
    frame_SettingsDevice = new QFrame(frame_3);
    frame_SettingsDevice->setObjectName(QString::fromUtf8("frame_SettingsDevice"));
    frame_SettingsDevice->setStyleSheet(QString::fromUtf8(""));
    frame_SettingsDevice->setFrameShape(QFrame::NoFrame);
    frame_SettingsDevice->setFrameShadow(QFrame::Raised);
    horizontalLayout_9 = new QHBoxLayout(frame_SettingsDevice);
    horizontalLayout_9->setSpacing(10);
    horizontalLayout_9->setObjectName(QString::fromUtf8("horizontalLayout_9"));
    horizontalLayout_9->setContentsMargins(11, 11, 11, 11);

    grbColorWhiteBalance = NewGroup(frame_SettingsDevice, "grbColorWhiteBalance",
                                    horizontalLayout_44, "horizontalLayout_44");
    chkColorAutoWhiteBalance = NewCheckBox(grbColorWhiteBalance, "chkColorAutoWhiteBalance");
    horizontalLayout_44->addWidget(chkColorAutoWhiteBalance);
    // One step is wider than the range: an arrow key moves straight to an end.
    sldrColorWhiteBalance =
        NewSlider(grbColorWhiteBalance, "sldrColorWhiteBalance", -6, 0, 100, true);
    horizontalLayout_44->addWidget(sldrColorWhiteBalance);
    horizontalLayout_9->addWidget(grbColorWhiteBalance);

    grbColorExposure = NewGroup(frame_SettingsDevice, "grbColorExposure", horizontalLayout_40,
                                "horizontalLayout_40");
    chkColorAutoExposure = NewCheckBox(grbColorExposure, "chkColorAutoExposure");
    horizontalLayout_40->addWidget(chkColorAutoExposure);
    // A single step of 1 gives seven positions, -6 to 0, and the handle starts on the last one.
    // The check box and the slider are not linked here: checking Auto does not disable the slider
    // by itself.
    sliderColorExposure = NewSlider(grbColorExposure, "sliderColorExposure", -6, 0, 1, true);
    horizontalLayout_40->addWidget(sliderColorExposure);
    horizontalLayout_9->addWidget(grbColorExposure);

    grbSharpness = NewGroup(frame_SettingsDevice, "grbSharpness", horizontalLayout_42,
                            "horizontalLayout_42");
    sliderSharpness = NewSlider(grbSharpness, "sliderSharpness", 0, 6, 1, true);
    horizontalLayout_42->addWidget(sliderSharpness);
    horizontalLayout_9->addWidget(grbSharpness);

    grbMotionRangeTradeOff = NewGroup(frame_SettingsDevice, "grbMotionRangeTradeOff",
                                      horizontalLayout_38, "horizontalLayout_38");
    sliderMotionRangeTradeOff =
        NewSlider(grbMotionRangeTradeOff, "sliderMotionRangeTradeOff", 0, 100, 1, false);
    horizontalLayout_38->addWidget(sliderMotionRangeTradeOff);
    horizontalLayout_9->addWidget(grbMotionRangeTradeOff);

    groupBoxFilter = NewGroup(frame_SettingsDevice, "groupBoxFilter", horizontalLayout_39,
                              "horizontalLayout_39");
    comboFilterOption = new vexawidgets::ComboBox(groupBoxFilter);
    // Eight blank entries fix the indexes; retranslateCameraSettingsAndLog later writes the texts
    // into them by index. The count has to match that loop and its filterOptions table: an entry
    // added only here would stay blank.
    for (int item = 0; item < 8; ++item)
        comboFilterOption->addItem(QString());
    comboFilterOption->setObjectName(QString::fromUtf8("comboFilterOption"));
    horizontalLayout_39->addWidget(comboFilterOption);
    horizontalLayout_9->addWidget(groupBoxFilter);

    // The two buttons share a frame of their own, so they form the last cell of the strip and can
    // be hidden or shown together.
    frRestore = new QFrame(frame_SettingsDevice);
    frRestore->setObjectName(QString::fromUtf8("frRestore"));
    horizontalLayout_41 = new QHBoxLayout(frRestore);
    horizontalLayout_41->setSpacing(5);
    horizontalLayout_41->setObjectName(QString::fromUtf8("horizontalLayout_41"));
    horizontalLayout_41->setContentsMargins(0, 5, 0, 0);
    btnRestoreSettings = new QToolButton(frRestore);
    btnRestoreSettings->setObjectName(QString::fromUtf8("btnRestoreSettings"));
    btnRestoreSettings->setStyleSheet(QString::fromUtf8(RestoreButtonStyleSheet));
    btnRestoreSettings->setIcon(FormIcon(":/Revidovuz/icons/grey/common/reset.svg"));
    btnRestoreSettings->setAutoRaise(true);
    horizontalLayout_41->addWidget(btnRestoreSettings, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    btnDev = new QPushButton(frRestore);
    btnDev->setObjectName(QString::fromUtf8("btnDev"));
    horizontalLayout_41->addWidget(btnDev, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    horizontalLayout_9->addWidget(frRestore);

    // The strip joins the column before the log box does, which puts it above the log.
    verticalLayout_6->addWidget(frame_SettingsDevice);

    groupInfoBox = new QGroupBox(frame_3);
    groupInfoBox->setObjectName(QString::fromUtf8("groupInfoBox"));
    // 16777215 is Qt's QWIDGETSIZE_MAX, so the width stays unlimited while the box cannot grow
    // taller than 160 pixels.
    groupInfoBox->setMaximumSize(QSize(16777215, 160));
    groupInfoBox->setAutoFillBackground(false);
    groupInfoBox->setAlignment(Qt::AlignBottom | Qt::AlignLeading | Qt::AlignLeft);
    groupInfoBox->setFlat(false);
    groupInfoBox->setCheckable(false);
    gridLayout_2 = new QGridLayout(groupInfoBox);
    gridLayout_2->setSpacing(0);
    gridLayout_2->setObjectName(QString::fromUtf8("gridLayout_2"));
    gridLayout_2->setContentsMargins(2, 2, 2, 0);
    // Made without a parent; addLayout below hands it to gridLayout_2, which then owns it.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
    mainInfoView = new QTextEdit(groupInfoBox);
    mainInfoView->setObjectName(QString::fromUtf8("mainInfoView"));
    mainInfoView->setEnabled(true);
    // Expanding lets the log take the spare width. Maximum makes the size hint the upper limit for
    // the height, so spare height goes elsewhere.
    QSizePolicy logPolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    logPolicy.setHorizontalStretch(1);
    logPolicy.setVerticalStretch(0);
    // setSizePolicy replaces the whole policy, so the view's own height-for-width flag is read
    // first and carried over.
    logPolicy.setHeightForWidth(mainInfoView->sizePolicy().hasHeightForWidth());
    mainInfoView->setSizePolicy(logPolicy);
    mainInfoView->setLayoutDirection(Qt::LeftToRight);
    mainInfoView->setAutoFillBackground(false);
    mainInfoView->setFrameShape(QFrame::NoFrame);
    mainInfoView->setFrameShadow(QFrame::Plain);
    mainInfoView->setLineWidth(1);
    horizontalLayout->addWidget(mainInfoView);
    gridLayout_2->addLayout(horizontalLayout, 0, 0, 1, 1);

    verticalLayout_6->addWidget(groupInfoBox);
}

// Only replaces texts, so it can run again after a language change, but setupCameraSettingsAndLog
// has to run first because its pointers are used here. Context and English text together are the
// lookup key: when no translation matches, for example after a source text was edited, the English
// text is shown.
void RevidovuzClass::retranslateCameraSettingsAndLog()
{
    grbColorWhiteBalance->setTitle(
        QCoreApplication::translate("RevidovuzClass", "Color White Balance", nullptr));
    chkColorAutoWhiteBalance->setText(QCoreApplication::translate("RevidovuzClass", "Auto", nullptr));
    grbColorExposure->setTitle(
        QCoreApplication::translate("RevidovuzClass", "Color Exposure", nullptr));
    // Same context and source text as the white balance box above, so the two share one
    // translation of "Auto".
    chkColorAutoExposure->setText(QCoreApplication::translate("RevidovuzClass", "Auto", nullptr));
    grbSharpness->setTitle(QCoreApplication::translate("RevidovuzClass", "Sharpness", nullptr));
    grbMotionRangeTradeOff->setTitle(
        QCoreApplication::translate("RevidovuzClass", "Sensor Range", nullptr));
    sliderMotionRangeTradeOff->setWhatsThis(QString());
    groupBoxFilter->setTitle(QCoreApplication::translate("RevidovuzClass", "Filter Option", nullptr));
    // Position is what ties a text to its entry: Skeleton goes to index 0, the one marked
    // [Default] to index 5. Code that works with the combo box index depends on this order. The
    // [Default] mark is only text and selects nothing.
    static const char* const filterOptions[] = {"Skeleton",         "Raw",
                                                "Raw + Gradients filter", "Very close range",
                                                "Close range",      "Mid-range [Default]",
                                                "Far range",        "Very far range"};
    for (int item = 0; item < 8; ++item)
        comboFilterOption->setItemText(
            item, QCoreApplication::translate("RevidovuzClass", filterOptions[item], nullptr));
    btnRestoreSettings->setText(QCoreApplication::translate("RevidovuzClass", "Restore", nullptr));
    btnDev->setText(QCoreApplication::translate("RevidovuzClass", "Developer", nullptr));
    groupInfoBox->setTitle(QCoreApplication::translate("RevidovuzClass", "Log:", nullptr));
}
