#include "screens/arfactory/backgroundcolor/BackgroundColorSelectionView.h"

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

} // namespace

BackgroundColorSelectionView::BackgroundColorSelectionView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BackgroundColorSelection"));
    resize(720, 239);
    auto* top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout"));
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);

    auto* main = new QFrame(this);
    main->setObjectName(QStringLiteral("frMain"));
    main->setFrameShape(QFrame::NoFrame);
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setSpacing(28);
    mainLayout->setContentsMargins(30, 30, 30, 30);
    auto* title = new QLabel(Tr("#BackgroundColorTitle"), main);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setWordWrap(true);
    mainLayout->addWidget(title);
    m_color = new ColorWidgetForBackgroundColorSelection(main);
    m_color->setObjectName(QStringLiteral("wgtBGColor"));
    mainLayout->addWidget(m_color);
    top->addWidget(main, 155);

    auto* buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("frButtons"));
    buttons->setFrameShape(QFrame::NoFrame);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setSpacing(21);
    buttonLayout->setContentsMargins(30, 20, 30, 20);
    buttonLayout->addStretch();
    m_continue = new QPushButton(Tr("Continue"), buttons);
    m_continue->setObjectName(QStringLiteral("btnContinue"));
    buttonLayout->addWidget(m_continue);
    m_cancel = new QPushButton(Tr("Cancel"), buttons);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_cancel);
    top->addWidget(buttons, 84);

    m_main = main;
    m_buttons = buttons;
    SetPreferredSize(QSize(720, 239));
    SetContent(main);

    connect(m_color, &ColorSwatchFrame::ChooseColorClick, m_color, &ColorSwatchFrame::ChooseColor);
    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

BackgroundColorSelectionView::~BackgroundColorSelectionView() = default;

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
    ApplyButtonStyle(m_continue, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
}

std::unique_ptr<BackgroundColorSelectionView> CreateBackgroundColorSelectionView(QWidget* parent)
{
    auto view = std::make_unique<BackgroundColorSelectionView>(parent);
    view->SetColor(0xFFFFFFFFu);
    return view;
}
