#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// One row: a label frame and a frame of exclusive choices.
QFrame* AddRow(QWidget* content, QGridLayout* grid, const QString& name, const QString& label,
               const QList<QPair<QString, QString>>& choices)
{
    const int row = grid->rowCount();
    auto* labelFrame = new QLabel(label, content);
    labelFrame->setObjectName(name + QStringLiteral("Label"));
    auto* frame = new QFrame(content);
    frame->setObjectName(name);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(frame);
    for (const auto& choice : choices) {
        auto* button = new QRadioButton(choice.second, frame);
        button->setObjectName(choice.first);
        group->addButton(button);
        layout->addWidget(button);
    }
    grid->addWidget(labelFrame, row, 0);
    grid->addWidget(frame, row, 1);
    return frame;
}

template <class T>
T* Child(QObject* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}

void Check(QObject* dialog, const QString& name, bool on)
{
    if (auto* button = Child<QAbstractButton>(dialog, name))
        button->setChecked(on);
}

bool Checked(QObject* dialog, const QString& name)
{
    auto* button = Child<QAbstractButton>(dialog, name);
    return button && button->isChecked();
}

const QStringList kFormats{"btnStl", "btnWrl", "btnObj"};
const QStringList kDetails{"btnVeryLow", "btnLow", "btnMiddle", "btnHigh", "btnVeryHigh"};
const QStringList kSizes{"btn2K", "btn4K", "btn8K"};
const QStringList kQualities{"btnNormalQuality", "btnHighQuality", "btnUltraQuality"};

} // namespace

VexaExportOptionsDialog::VexaExportOptionsDialog(QWidget* parent, std::shared_ptr<ExportOptions> options)
    : VexaDialog(parent, Qt::Dialog), m_options(options ? std::move(options) : std::make_shared<ExportOptions>())
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    m_title = new QLabel(content);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    column->addWidget(m_title);
    auto* grid = new QGridLayout;
    column->addLayout(grid);

    AddRow(content, grid, QStringLiteral("frameFormat"), tr("Format"),
           {{"btnStl", ".STL"}, {"btnWrl", ".WRL"}, {"btnObj", ".OBJ"}});
    AddRow(content, grid, QStringLiteral("frameMeshDetails"), tr("Mesh details"),
           {{"btnVeryLow", tr("Very low")}, {"btnLow", tr("Low")}, {"btnMiddle", tr("Middle")},
            {"btnHigh", tr("High")}, {"btnVeryHigh", tr("Very high")}});
    QFrame* sizes = AddRow(content, grid, QStringLiteral("frameTextureSize"), tr("Texture size"),
                           {{"btn2K", "2K"}, {"btn4K", "4K"}, {"btn8K", "8K"}});
    auto* fit = new QCheckBox(tr("Fit in texture size"), sizes);
    fit->setObjectName(QStringLiteral("frameFitInTextureSize"));
    sizes->layout()->addWidget(fit);
    AddRow(content, grid, QStringLiteral("frameTextureQuality"), tr("Texture quality"),
           {{"btnNormalQuality", tr("Normal")}, {"btnHighQuality", tr("High")}, {"btnUltraQuality", tr("Ultra")}});
    AddRow(content, grid, QStringLiteral("frameTextureAligment"), tr("Texture alignment"),
           {{"btnAlignmentOn", tr("On")}, {"btnAlignmentOff", tr("Off")}});
    AddRow(content, grid, QStringLiteral("frameTextureDenoising"), tr("Texture denoising"),
           {{"btnDenoisingOn", tr("On")}, {"btnDenoisingOff", tr("Off")}});
    AddRow(content, grid, QStringLiteral("framePedestal"), tr("Pedestal"),
           {{"btnPedestalOn", tr("On")}, {"btnPedestalOff", tr("Off")}});
    QFrame* budget = AddRow(content, grid, QStringLiteral("frameVertexBudget"), tr("Vertex budget"), {});
    m_budget = new QSlider(Qt::Horizontal, budget);
    m_budget->setObjectName(QStringLiteral("sliderVertexBudget"));
    m_budgetLabel = new QLabel(budget);
    m_budgetLabel->setObjectName(QStringLiteral("lblVertexBudget"));
    budget->layout()->addWidget(m_budget);
    budget->layout()->addWidget(m_budgetLabel);
    connect(m_budget, &QSlider::valueChanged, m_budgetLabel,
            [this](int value) { m_budgetLabel->setText(QString::number(value)); });

    auto* retexture = new QCheckBox(tr("Retexture"), content);
    retexture->setObjectName(QStringLiteral("btnRetex"));
    column->addWidget(retexture);
    auto* cut = new QPushButton(tr("Cut"), content);
    cut->setObjectName(QStringLiteral("btnCut"));
    connect(cut, &QPushButton::clicked, this, &VexaExportOptionsDialog::TurntableCutSignal);
    column->addWidget(cut);

    auto* buttons = new QHBoxLayout;
    m_back = new QPushButton(content);
    m_back->setObjectName(QStringLiteral("btnBack"));
    m_accept = new QPushButton(content);
    m_accept->setObjectName(QStringLiteral("btnAccept"));
    buttons->addWidget(m_back);
    buttons->addWidget(m_accept);
    column->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_accept, &QPushButton::clicked, this, [this] {
        ReadOptions();
        accept();
    });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(content);
    SetContent(content);
    ShowOptions();
}

QStringList VexaExportOptionsDialog::EntryControls(int entry)
{
    if (entry >= 0 && entry <= 2)
        return {kFormats[entry]};
    if (entry >= 3 && entry <= 7)
        return {kDetails[entry - 3]};
    if (entry == 8)
        return {"btnRetex"};
    if (entry >= 9 && entry <= 11)
        return {kSizes[entry - 9]};
    if (entry >= 12 && entry <= 14)
        return {kQualities[entry - 12]};
    switch (entry) {
    case 15: return {"frameTextureAligmentLabel", "frameTextureAligment", "btnAlignmentOn", "btnAlignmentOff"};
    case 16: return {"frameTextureDenoisingLabel", "frameTextureDenoising"};
    case 17: return {"framePedestalLabel", "framePedestal"};
    case 18: return {"frameTextureQualityLabel", "frameTextureQuality"};
    case 19: return {"frameTextureSizeLabel", "frameTextureSize", "frameFitInTextureSize"};
    case 20: return {"frameMeshDetailsLabel", "frameMeshDetails"};
    case 21: return {"frameFormatLabel", "frameFormat"};
    case 22: return {"frameVertexBudgetLabel", "frameVertexBudget"};
    case 23: return {"btnCut"};
    default: return {};
    }
}

void VexaExportOptionsDialog::ApplyLayout(const ExportDialogLayout& layout)
{
    for (int entry = 0; entry < ExportDialogLayout::kModeEntry; ++entry) {
        for (const QString& name : EntryControls(entry)) {
            if (QWidget* widget = Child<QWidget>(this, name)) {
                widget->setVisible(layout.entries[entry] != ExportDialogLayout::kHidden);
                widget->setEnabled(layout.entries[entry] != ExportDialogLayout::kDisabled);
            }
        }
    }
    Child<QWidget>(this, QStringLiteral("btnRetex"))->setVisible(false);
    const bool remeshing = layout.entries[ExportDialogLayout::kModeEntry] == ExportDialogLayout::kRemeshingMode;
    m_title->setText(remeshing ? tr("Remeshing") : tr("Export options"));
    setWindowTitle(m_title->text());
    if (remeshing)
        m_budgetLabel->setText(tr("%1 (recommended)").arg(m_options->vertexBudget));
}

bool VexaExportOptionsDialog::Run(const ExportDialogLayout& layout, const QString& acceptText)
{
    ShowOptions();
    ApplyLayout(layout);
    m_accept->setText(acceptText);
    m_back->setText(tr("back"));
    return exec() == QDialog::Accepted;
}

bool VexaExportOptionsDialog::ExecExport(const ExportDialogLayout& layout)
{
    return Run(layout, tr("export"));
}

bool VexaExportOptionsDialog::ExecOptions(const ExportDialogLayout& layout)
{
    return Run(layout, tr("rebuild"));
}

void VexaExportOptionsDialog::ShowOptions()
{
    const ExportOptions& o = *m_options;
    for (int i = 0; i < kFormats.size(); ++i)
        Check(this, kFormats[i], o.format == i);
    for (int i = 0; i < kDetails.size(); ++i)
        Check(this, kDetails[i], o.detail == 5 + i);
    for (int i = 0; i < kSizes.size(); ++i)
        Check(this, kSizes[i], o.textureSize == (2048 << i));
    for (int i = 0; i < kQualities.size(); ++i)
        Check(this, kQualities[i], o.textureQuality == i);
    Check(this, QStringLiteral("frameFitInTextureSize"), o.fitInTextureSize);
    Check(this, o.textureAlignment ? QStringLiteral("btnAlignmentOn") : QStringLiteral("btnAlignmentOff"), true);
    Check(this, o.textureDenoising ? QStringLiteral("btnDenoisingOn") : QStringLiteral("btnDenoisingOff"), true);
    Check(this, o.pedestal ? QStringLiteral("btnPedestalOn") : QStringLiteral("btnPedestalOff"), true);
    Check(this, QStringLiteral("btnRetex"), o.retexture);
    m_budget->setRange(o.vertexBudgetMinimum, o.vertexBudgetMaximum);
    m_budget->setSingleStep(o.vertexBudgetStep);
    m_budget->setValue(o.vertexBudget);
}

void VexaExportOptionsDialog::ReadOptions()
{
    ExportOptions& o = *m_options;
    for (int i = 0; i < kFormats.size(); ++i)
        if (Checked(this, kFormats[i]))
            o.format = i;
    for (int i = 0; i < kDetails.size(); ++i)
        if (Checked(this, kDetails[i]))
            o.detail = 5 + i;
    for (int i = 0; i < kSizes.size(); ++i)
        if (Checked(this, kSizes[i]))
            o.textureSize = 2048 << i;
    for (int i = 0; i < kQualities.size(); ++i)
        if (Checked(this, kQualities[i]))
            o.textureQuality = i;
    o.fitInTextureSize = Checked(this, QStringLiteral("frameFitInTextureSize"));
    o.textureAlignment = Checked(this, QStringLiteral("btnAlignmentOn"));
    o.textureDenoising = Checked(this, QStringLiteral("btnDenoisingOn"));
    o.pedestal = Checked(this, QStringLiteral("btnPedestalOn"));
    o.retexture = Checked(this, QStringLiteral("btnRetex"));
    o.vertexBudget = m_budget->value();
}

void VexaExportOptionsDialog::ShowEvent(QShowEvent*) {}

void VexaExportOptionsDialog::FitToScreen()
{
    adjustSize();
}
