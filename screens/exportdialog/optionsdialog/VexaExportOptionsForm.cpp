/*
 * Builds the options dialog's widget tree in a single pass and leaves the pointers in the form's
 * public members for the owner to wire and fill. Small helpers make the repeated parts: a label
 * frame for the grid's left column and, for the right, a selector frame whose layout takes the
 * checkable buttons. Object names tie widgets to the style sheet's id selectors, so a renamed
 * widget can lose its look. Nothing is connected, checked or hidden here. Qt parent ownership
 * frees the widgets with the dialog; the stored pointers own nothing.
 */
#include "screens/exportdialog/optionsdialog/VexaExportOptionsForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// The lookup happens while the form is built, so a translator must be installed before SetupUi;
// text without a translation comes back as it was passed in.
QString FormTr(const char* text)
{
    return QCoreApplication::translate("VexaExportOptions", text);
}

template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Blue rounded choice rows, blue push buttons; the selected choice is filled.
const char* const kFormStyle = R"(
#mainWidget { background-color: white; border: 3px solid rgb(22, 113, 184); }
QPushButton { background-color: rgb(22, 113, 184); color: white; padding: 6px; border: none; }
QPushButton:pressed, QPushButton:hover { background-color: rgb(26, 138, 223); }
#frameFormat, #frameMeshDetails, #frameVertexBudget, #frameTextureSize, #frameTextureQuality,
#frameTextureAligment, #frameTextureDenoising, #framePedestal {
    border: 2px solid rgb(22, 113, 184); border-radius: 15px; }
#frameFormat:disabled, #frameMeshDetails:disabled, #frameVertexBudget:disabled, #frameTextureSize:disabled,
#frameTextureQuality:disabled, #frameTextureAligment:disabled, #frameTextureDenoising:disabled,
#framePedestal:disabled { border-color: rgb(182, 182, 182); }
QToolButton { border: none; border-radius: 15px; min-width: 50px; min-height: 50px; color: rgb(22, 113, 184); }
QToolButton:hover, QToolButton:pressed { border: 1px solid rgb(61, 185, 229); color: rgb(61, 185, 229); }
QToolButton:checked { color: white; background-color: rgb(61, 185, 229); }
QToolButton:checked:disabled { color: white; background-color: rgb(182, 182, 182); }
QToolButton:disabled { color: rgb(182, 182, 182); }
)";

// The 20 pixel right margin parts the right-aligned text from the selector beside it. The layout
// is vertical so that a second label can go under the first, as the polycount row does through
// layout().
QFrame* LabelFrame(QWidget* parent, const char* name, const char* text)
{
    auto* frame = Named(new QFrame(parent), name);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 20, 0);
    auto* label = new QLabel(FormTr(text), frame);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label);
    return frame;
}

// The layout is installed here because Choice reaches it through selector->layout(), which would
// be null on a bare frame.
QFrame* SelectorFrame(QWidget* parent, const char* name)
{
    auto* frame = Named(new QFrame(parent), name);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    return frame;
}

// Auto-exclusive buttons form a group with their siblings under the same parent, so parenting to
// the selector keeps the rows independent of one another. No button starts checked; once one is, a
// click can move the check to a sibling but not clear it. Buttons appear in call order.
QToolButton* Choice(QFrame* selector, const char* name, const char* text)
{
    auto* button = Named(new QToolButton(selector), name);
    button->setText(FormTr(text));
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setIconSize(QSize(32, 32));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selector->layout()->addWidget(button);
    return button;
}

} // namespace

// Call once, on a dialog that has no layout yet: a widget accepts just one top-level layout. The
// members are null until this has run and must not be used after the dialog is destroyed.
void VexaExportOptionsForm::SetupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("VexaExportOptions"));
    form->resize(594, 731);
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    form->setStyleSheet(QLatin1String(kFormStyle));
    form->setWindowTitle(FormTr("Options"));
    auto* formLayout = new QVBoxLayout(form);
    // Zero margins let mainWidget's 3 pixel border run along the dialog's edge; the padding is
    // inside it, in mainLayout's 40 pixel margins.
    formLayout->setContentsMargins(0, 0, 0, 0);

    mainWidget = Named(new QFrame(form), "mainWidget");
    formLayout->addWidget(mainWidget);
    auto* mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(40, 40, 40, 40);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(12);
    mainLayout->addLayout(grid);

    frameFormatLabel = LabelFrame(mainWidget, "frameFormatLabel", "Format: ");
    frameFormat = SelectorFrame(mainWidget, "frameFormat");
    btnStl = Choice(frameFormat, "btnStl", ".STL");
    btnWrl = Choice(frameFormat, "btnWrl", ".WRL");
    btnObj = Choice(frameFormat, "btnObj", ".OBJ");
    grid->addWidget(frameFormatLabel, 0, 0);
    grid->addWidget(frameFormat, 0, 1);

    frameMeshDetailsLabel = LabelFrame(mainWidget, "frameMeshDetailsLabel", "Mesh details:");
    frameMeshDetails = SelectorFrame(mainWidget, "frameMeshDetails");
    btnVeryLow = Choice(frameMeshDetails, "btnVeryLow", "VERY LOW");
    btnLow = Choice(frameMeshDetails, "btnLow", "LOW");
    btnMiddle = Choice(frameMeshDetails, "btnMiddle", "MIDDLE");
    btnHigh = Choice(frameMeshDetails, "btnHigh", "HIGH");
    btnVeryHigh = Choice(frameMeshDetails, "btnVeryHigh", "VERY HIGH");
    // Shares its group with the five detail levels, so choosing it unchecks the level, and the
    // other way round.
    btnRetex = Choice(frameMeshDetails, "btnRetex", "RETEXTURE");
    grid->addWidget(frameMeshDetailsLabel, 1, 0);
    grid->addWidget(frameMeshDetails, 1, 1);

    frameVertexBudgetLabel = LabelFrame(mainWidget, "frameVertexBudgetLabel", "Polycount:");
    vertexBudgetValue = Named(new QLabel(FormTr("vertices"), frameVertexBudgetLabel), "vertexBudgetValue");
    vertexBudgetValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Goes into the vertical layout that LabelFrame installed, so the value stands under
    // "Polycount:" in the same grid cell.
    frameVertexBudgetLabel->layout()->addWidget(vertexBudgetValue);
    frameVertexBudget = Named(new QFrame(mainWidget), "frameVertexBudget");
    auto* budgetLayout = new QVBoxLayout(frameVertexBudget);
    budgetLayout->setContentsMargins(15, 9, 15, 9);
    budgetLayout->setSpacing(0);
    frRecommended = Named(new QFrame(frameVertexBudget), "frRecommended");
    recommendedLayout = new QHBoxLayout(frRecommended);
    recommendedLayout->setContentsMargins(0, 0, 0, 0);
    recommendedSpacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    recommendedLayout->addItem(recommendedSpacer);
    lblRecommended = Named(new QLabel(FormTr("Recommended"), frRecommended), "lblRecommended");
    lblRecommended->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblRecommended->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    recommendedLayout->addWidget(lblRecommended);
    // Stretches are set by index, so both items must already be in the layout. The 20 to 80 split
    // puts the label's left edge about a fifth along the strip: near 80 pixels on a 400 pixel
    // strip, roughly where the slider below stands at 100000 of 500000. Changing the two numbers
    // moves the mark.
    recommendedLayout->setStretch(0, 20);
    recommendedLayout->setStretch(1, 80);
    budgetLayout->addWidget(frRecommended);
    sliderVertexBudget = Named(new QSlider(Qt::Horizontal, frameVertexBudget), "sliderVertexBudget");
    sliderVertexBudget->setMinimumHeight(35);
    // The range comes before the value because a new slider spans 0 to 99 and would clamp 1000 to
    // 99.
    sliderVertexBudget->setRange(0, 500000);
    // Single and page steps both move by 1000, which makes 500 steps from end to end, but a drag
    // can stop at integers in between, so readers can't count on whole thousands.
    sliderVertexBudget->setSingleStep(1000);
    sliderVertexBudget->setPageStep(1000);
    sliderVertexBudget->setValue(1000);
    sliderVertexBudget->setTickPosition(QSlider::NoTicks);
    budgetLayout->addWidget(sliderVertexBudget);
    grid->addWidget(frameVertexBudgetLabel, 2, 0);
    grid->addWidget(frameVertexBudget, 2, 1);

    frameTextureSizeLabel = LabelFrame(mainWidget, "frameTextureSizeLabel", "Texture size:");
    frameTextureSize = SelectorFrame(mainWidget, "frameTextureSize");
    btn2K = Choice(frameTextureSize, "btn2K", "2K");
    btn4K = Choice(frameTextureSize, "btn4K", "4K");
    btn8K = Choice(frameTextureSize, "btn8K", "8K");
    // Row 3 is left empty and takes up no height, so this row follows the polycount directly.
    grid->addWidget(frameTextureSizeLabel, 4, 0);
    grid->addWidget(frameTextureSize, 4, 1);

    frameTextureQualityLabel = LabelFrame(mainWidget, "frameTextureQualityLabel", "Texture quality:");
    frameTextureQuality = SelectorFrame(mainWidget, "frameTextureQuality");
    // The leading spaces here are part of the source texts, so translation entries must carry them
    // to be found.
    btnNormalQuality = Choice(frameTextureQuality, "btnNormalQuality", " NORMAL");
    btnHighQuality = Choice(frameTextureQuality, "btnHighQuality", " HIGH");
    btnUltraQuality = Choice(frameTextureQuality, "btnUltraQuality", " ULTRA");
    grid->addWidget(frameTextureQualityLabel, 5, 0);
    grid->addWidget(frameTextureQuality, 5, 1);

    frameTextureAligmentLabel = LabelFrame(mainWidget, "frameTextureAligmentLabel", "Texture aligment:");
    // The object name must keep the spelling used in the style sheet, or this row loses its
    // rounded border and the grey one shown when disabled.
    frameTextureAligment = SelectorFrame(mainWidget, "frameTextureAligment");
    btnTextureAligmentOn = Choice(frameTextureAligment, "btnTextureAligmentOn", "ON");
    btnTextureAligmentOff = Choice(frameTextureAligment, "btnTextureAligmentOff", "OFF");
    grid->addWidget(frameTextureAligmentLabel, 6, 0);
    grid->addWidget(frameTextureAligment, 6, 1);

    frameTextureDenoisingLabel = LabelFrame(mainWidget, "frameTextureDenoisingLabel", "Texture denoising:");
    frameTextureDenoising = SelectorFrame(mainWidget, "frameTextureDenoising");
    btnTextureDenoisingOn = Choice(frameTextureDenoising, "btnTextureDenoisingOn", "ON");
    btnTextureDenoisingOff = Choice(frameTextureDenoising, "btnTextureDenoisingOff", "OFF");
    grid->addWidget(frameTextureDenoisingLabel, 7, 0);
    grid->addWidget(frameTextureDenoising, 7, 1);

    framePedestalLabel = LabelFrame(mainWidget, "framePedestalLabel", "Pedestal:");
    framePedestal = SelectorFrame(mainWidget, "framePedestal");
    btnPedestalOn = Choice(framePedestal, "btnPedestalOn", "ON");
    btnPedestalOff = Choice(framePedestal, "btnPedestalOff", "OFF");
    grid->addWidget(framePedestalLabel, 8, 0);
    grid->addWidget(framePedestal, 8, 1);
    // Extra width goes to the selector column, while the label column keeps its natural width.
    grid->setColumnStretch(1, 1);

    // Sits below the grid rather than in it, so the stretch can push the check box to the panel's
    // right margin.
    frameFitInTextureSize = Named(new QFrame(mainWidget), "frameFitInTextureSize");
    auto* fitLayout = new QHBoxLayout(frameFitInTextureSize);
    fitLayout->setContentsMargins(0, 10, 0, 0);
    checkFitInTextureSize = Named(new QCheckBox(FormTr("Fit in texture size"), frameFitInTextureSize),
                                  "checkFitInTextureSize");
    fitLayout->addStretch(1);
    fitLayout->addWidget(checkFitInTextureSize);
    mainLayout->addWidget(frameFitInTextureSize);
    // Takes up spare height, which keeps the rows together at the top and the buttons at the
    // bottom.
    mainLayout->addStretch(1);

    frameBtns = Named(new QFrame(mainWidget), "frameBtns");
    auto* buttonsLayout = new QHBoxLayout(frameBtns);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(30);
    btnCut = Named(new QPushButton(FormTr("Turntable cut"), frameBtns), "btnCut");
    btnYes = Named(new QPushButton(FormTr("Yes"), frameBtns), "btnYes");
    btnNo = Named(new QPushButton(FormTr("No"), frameBtns), "btnNo");
    for (QPushButton* button : {btnCut, btnYes, btnNo})
        button->setMinimumWidth(120);
    buttonsLayout->addWidget(btnCut);
    buttonsLayout->addStretch(1);
    buttonsLayout->addWidget(btnYes);
    buttonsLayout->addWidget(btnNo);
    mainLayout->addWidget(frameBtns);
}
