#include "screens/arfactory/choosers/BackgroundColorSelectionView.h"

#include "widgets/choosers/ColorWidget.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("BackgroundColorSelection", text);
}

QFrame* Frame(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    return frame;
}

} // namespace

BackgroundColorSelectionView::BackgroundColorSelectionView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    BuildForm();
    SetContent(this);
    m_color->setVisible(true);
    SetPreferredSize(QSize(720, 239));

    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_color, &ColorSwatchFrame::ChooseColorClick, m_color, &ColorSwatchFrame::ChooseColor);
}

BackgroundColorSelectionView::~BackgroundColorSelectionView() = default;

void BackgroundColorSelectionView::BuildForm()
{
    // Callers may name the dialog before it is built (style sheets select it).
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BackgroundColorSelection"));
    resize(720, 239);
    auto* top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout"));
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);

    m_main = Frame(this, "frMain", QFrame::NoFrame);
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    mainLayout->setSpacing(28);
    mainLayout->setContentsMargins(30, 30, 30, 30);
    m_title = new QLabel(Tr("#BackgroundColorTitle"), m_main);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setWordWrap(true);
    mainLayout->addWidget(m_title);

    m_maskedBackground = Frame(m_main, "frMaskedBackground", QFrame::Box);
    auto* maskedLayout = new QVBoxLayout(m_maskedBackground);
    maskedLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    maskedLayout->setSpacing(15);
    maskedLayout->setContentsMargins(0, 0, 0, 0);
    auto* fillRow = new QWidget(m_maskedBackground);
    fillRow->setObjectName(QStringLiteral("wgtFillBGWithColor"));
    auto* fillLayout = new QHBoxLayout(fillRow);
    fillLayout->setObjectName(QStringLiteral("horizontalLayout_6"));
    fillLayout->setSpacing(15);
    fillLayout->setContentsMargins(0, 0, 0, 0);
    m_color = new ColorWidgetForBackgroundColorSelection(fillRow);
    m_color->setObjectName(QStringLiteral("wgtBGColor"));
    fillLayout->addWidget(m_color);
    maskedLayout->addWidget(fillRow);
    mainLayout->addWidget(m_maskedBackground);
    top->addWidget(m_main, 155);

    m_buttons = Frame(this, "frButtons", QFrame::NoFrame);
    auto* buttonLayout = new QHBoxLayout(m_buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout"));
    buttonLayout->setSpacing(21);
    buttonLayout->setContentsMargins(30, 20, 30, 20);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_continue = new QPushButton(Tr("Continue"), m_buttons);
    m_continue->setObjectName(QStringLiteral("btnContinue"));
    buttonLayout->addWidget(m_continue);
    m_cancel = new QPushButton(Tr("Cancel"), m_buttons);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_cancel);
    top->addWidget(m_buttons, 84);
}

std::uint32_t BackgroundColorSelectionView::GetColor() const
{
    const QColor colour = m_color->GetColor();
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8)
        | (static_cast<std::uint32_t>(colour.blue()) << 16) | (static_cast<std::uint32_t>(colour.alpha()) << 24);
}

void BackgroundColorSelectionView::SetColor(std::uint32_t rgba)
{
    m_color->SetColor(QColor(static_cast<int>(rgba & 0xFF), static_cast<int>((rgba >> 8) & 0xFF),
                             static_cast<int>((rgba >> 16) & 0xFF), static_cast<int>((rgba >> 24) & 0xFF)));
}

void BackgroundColorSelectionView::SetDefaultTitle()
{
    setWindowTitle(Tr("#BackgroundColorWindowTitle"));
}

void BackgroundColorSelectionView::ApplyStyle()
{
    ApplyWhitePanelStyle(m_main);
    ApplyLightPanelStyle(m_buttons);
    ApplyLargeFont(m_title);
    AppendStyleSheet(m_maskedBackground, QStringLiteral("QFrame#frMaskedBackground{background-color: #ffffff; "
                                                        "border: 1px solid #787878; border-radius: 2px;}"));
    ApplyButtonStyle(m_continue, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
}

std::unique_ptr<BackgroundColorSelectionView> CreateBackgroundColorSelectionView(QWidget* parent)
{
    auto view = std::make_unique<BackgroundColorSelectionView>(parent);
    view->SetColor(0xFFFFFFFFu);
    return view;
}
