/*
 * Turns a word of group bits into three tick boxes and back. RunSave and RunApply differ only in
 * the button text; both go through Run, which ticks the boxes, blocks in exec and reads them
 * again. OnApplyClick accepts the dialog only with a box ticked.
 */
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"

#include "GUI/ui/profiles/ChoosePresetParamsForm.h"
#include "Module/Filtering/Profiles/Widgets/PresetGroups.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

using namespace presetgroups;

ChoosePresetParams::ChoosePresetParams(QWidget* parent)
    : IVexaDialogWidget(parent, Qt::Tool)
    , m_ui(new ChoosePresetParamsForm)
{
    m_ui->setupUi(this);
    SetContent(m_ui->frMain);
    SetParams(kAll);
    ApplyLargeFontSize(m_ui->lblTitle);
    ApplyWhitePanelStyle(m_ui->frMain);
    ApplyLightPanelStyle(m_ui->frButtons);
    ApplyButtonStyle(m_ui->btnCancel, ButtonStyleDarkGrey);
    connect(m_ui->btnApply, &QPushButton::clicked, this, &ChoosePresetParams::OnApplyClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the form's complete type to delete it, and the header only
// forward-declares it.
ChoosePresetParams::~ChoosePresetParams() = default;

unsigned ChoosePresetParams::RunSave(unsigned groups)
{
    return Run(groups, TranslatorButton::Tr(QStringLiteral("Save")));
}

unsigned ChoosePresetParams::RunApply(unsigned groups)
{
    return Run(groups, TranslatorButton::Tr(QStringLiteral("Apply")));
}

unsigned ChoosePresetParams::Run(unsigned groups, const QString& buttonText)
{
    SetParams(groups);
    m_ui->btnApply->setText(buttonText);
    return exec() == QDialog::Accepted ? Params() : 0u;
}

void ChoosePresetParams::SetParams(unsigned groups)
{
    m_ui->chbCropParams->setChecked((groups & kCropTest) != 0);
    // A word of 0x060 leaves this box clear, as it shares no bit with 0x19F; 0x001 ticks it.
    m_ui->chbColorParams->setChecked((groups & kColorTest) != 0);
    m_ui->chbPaintbrush->setChecked((groups & kPaintbrushTest) != 0);
}

// Whole groups come back, not the bits put in: 0x001 returns as 0xFFF. Crop with paintbrush gives
// 0x5F000 | 0x20000 = 0x7F000.
unsigned ChoosePresetParams::Params() const
{
    unsigned groups = 0;
    if (m_ui->chbCropParams->isChecked())
        groups |= kCropSave;
    if (m_ui->chbColorParams->isChecked())
        groups |= kColorSave;
    if (m_ui->chbPaintbrush->isChecked())
        groups |= kPaintbrushSave;
    return groups;
}

void ChoosePresetParams::OnApplyClick()
{
    if (Params() != 0) {
        accept();
        return;
    }
    // With nothing ticked the dialog stays open behind the message, and the user can tick a box or
    // cancel.
    VexaMessageBox box(QStringLiteral("#PleaseSelectProfileParams"), nullptr);
    ExecMessageBox(&box);
}

void ChoosePresetParams::FitToScreen()
{
    IVexaDialogWidget::FitToScreen();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setMaximumWidth(screen->geometry().width() / 3);
    // Resized after the limit is set, so the new size obeys it: a screen 1920 wide allows 640.
    adjustSize();
}
