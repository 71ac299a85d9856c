/*
 * Builds the widget tree of a cutting dialog on a dialog the caller supplies, then fills in its
 * texts. setupUi creates the widgets from the outside in, keeps them in the form's public pointers
 * and ends with retranslateUi, which can also be run again alone after a language change. The name
 * passed to setupUi is stored in the form, so the same code serves screens with different names.
 * No signals are connected here, and outputFrame is left without a layout or children.
 */
#include "GUI/ui/turntablecut/TurntableCutForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The first rule names mainWidget, so the white background does not spread to its children; it
// stops working if setupUi changes that object name. Where the hover and disabled rules both match
// a button, the later one wins, so the order keeps disabled buttons grey.
const char* const kMainStyleSheet =
    "QWidget#mainWidget{\n"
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
    "}\n"
    "QPushButton:disabled{\n"
    "background-color: rgb(182, 182, 182);\n"
    "}";

QFrame* NewFrame(QWidget* parent, const char* name, QFrame::Shape shape, QFrame::Shadow shadow)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(shadow);
    return frame;
}

// The spacer grows sideways only and has no parent: the layout it is added to takes ownership, so
// each result goes into exactly one layout.
QSpacerItem* NewSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

void TurntableCutForm::setupUi(QDialog* dialog, const char* name)
{
    // Only the pointer is kept, so the string must outlive the last retranslateUi call, as a
    // literal does.
    m_context = name;
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String(name));
    dialog->resize(968, 745);
    dialog->setModal(true);

    verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    mainWidget->setStyleSheet(QString::fromLatin1(kMainStyleSheet));
    horizontalLayout_2 = new QHBoxLayout(mainWidget);
    horizontalLayout_2->setSpacing(5);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 5);

    frMain = NewFrame(mainWidget, "frMain", QFrame::NoFrame, QFrame::Sunken);
    frMain->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    verticalLayout = new QVBoxLayout(frMain);
    verticalLayout->setSpacing(5);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(5, 5, 5, 5);

    outputFrame = NewFrame(frMain, "outputFrame", QFrame::StyledPanel, QFrame::Raised);
    // The vertical Expanding policy hands spare height to this frame, while the button row below
    // stays near its size hint.
    outputFrame->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding));
    outputFrame->setStatusTip(QString());
    outputFrame->setWhatsThis(QString());
    verticalLayout->addWidget(outputFrame);

    frButtons = NewFrame(frMain, "frButtons", QFrame::StyledPanel, QFrame::Raised);
    horizontalLayout = new QHBoxLayout(frButtons);
    horizontalLayout->setSpacing(10);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(11, 11, 11, 11);

    btnSaveCutParams = new QPushButton(frButtons);
    btnSaveCutParams->setObjectName(QStringLiteral("btnSaveCutParams"));
    horizontalLayout->addWidget(btnSaveCutParams);
    horizontalLayout->addItem(NewSpacer());

    grbShift = new QGroupBox(frButtons);
    grbShift->setObjectName(QStringLiteral("grbShift"));
    horizontalLayout_38 = new QHBoxLayout(grbShift);
    horizontalLayout_38->setSpacing(5);
    horizontalLayout_38->setObjectName(QStringLiteral("horizontalLayout_38"));
    horizontalLayout_38->setContentsMargins(5, 0, 5, 0);
    sliderShift = new QSlider(grbShift);
    sliderShift->setObjectName(QStringLiteral("sliderShift"));
    sliderShift->setMinimumSize(QSize(0, 35));
    sliderShift->setWhatsThis(QString());
    sliderShift->setMinimum(0);
    sliderShift->setMaximum(100);
    sliderShift->setSingleStep(1);
    // With a page step of 0, page-wise moves such as Page Up leave the value alone; the arrow keys
    // still move it by 1.
    sliderShift->setPageStep(0);
    sliderShift->setValue(0);
    // valueChanged fires while the handle is being dragged, not only on release.
    sliderShift->setTracking(true);
    sliderShift->setInvertedAppearance(false);
    sliderShift->setOrientation(Qt::Horizontal);
    horizontalLayout_38->addWidget(sliderShift);
    horizontalLayout->addWidget(grbShift);
    horizontalLayout->addItem(NewSpacer());

    btnCut = new QPushButton(frButtons);
    btnCut->setObjectName(QStringLiteral("btnCut"));
    horizontalLayout->addWidget(btnCut);
    // The indices count layout items in the order added, spacers included: save button 0, spacer
    // 1, shift group 2, spacer 3, cut button 4. The factors add up to 100, so the group gets about
    // 40 % of the width. An item inserted earlier would shift the indices.
    horizontalLayout->setStretch(0, 15);
    horizontalLayout->setStretch(1, 15);
    horizontalLayout->setStretch(2, 40);
    horizontalLayout->setStretch(3, 15);
    horizontalLayout->setStretch(4, 15);

    verticalLayout->addWidget(frButtons);
    horizontalLayout_2->addWidget(frMain);
    verticalLayout_2->addWidget(mainWidget);

    // Comes last because retranslateUi dereferences the buttons and the group created above.
    retranslateUi(dialog);
}

void TurntableCutForm::retranslateUi(QDialog* dialog)
{
    const char* context = m_context;
    // The context name doubles as the source text, so without a translation the title shows that
    // name.
    dialog->setWindowTitle(QCoreApplication::translate(context, m_context));
    btnSaveCutParams->setToolTip(QCoreApplication::translate(context, "Save cut params for the further sessions"));
    btnSaveCutParams->setText(QCoreApplication::translate(context, "Save cut params"));
    grbShift->setTitle(QCoreApplication::translate(context, "Shift"));
    btnCut->setText(QCoreApplication::translate(context, "Cut"));
}
