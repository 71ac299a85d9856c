#include "screens/arfactory/choosers/ChooseFolderDialog.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ChooseFolderDialog", text);
}

} // namespace

ChooseFolderDialog::ChooseFolderDialog(std::weak_ptr<IChooseFolderViewDelegate> delegate, QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_delegate(std::move(delegate))
{
    BuildForm();
    SetContent(m_main);
    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &ChooseFolderDialog::OnClickBrowse);
    SetPreferredSize(QSize(630, 250));
}

ChooseFolderDialog::~ChooseFolderDialog() = default;

void ChooseFolderDialog::BuildForm()
{
    setObjectName(QStringLiteral("ChooseFolderDialog"));
    resize(534, 199);
    setWindowTitle(Tr("AR factory"));
    auto* top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_3"));
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);

    m_main = new QFrame(this);
    m_main->setObjectName(QStringLiteral("frMain"));
    m_main->setFrameShape(QFrame::NoFrame);
    m_main->setLineWidth(0);
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto* up = new QFrame(m_main);
    up->setObjectName(QStringLiteral("frUp"));
    auto* upLayout = new QVBoxLayout(up);
    upLayout->setObjectName(QStringLiteral("verticalLayout"));
    upLayout->setSpacing(20);
    upLayout->setContentsMargins(30, 30, 30, 30);
    m_title = new QLabel(Tr("Filename"), up);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    upLayout->addWidget(m_title);
    m_pathFrame = new QFrame(up);
    m_pathFrame->setObjectName(QStringLiteral("frame"));
    m_pathFrame->setFrameShape(QFrame::StyledPanel);
    auto* pathLayout = new QHBoxLayout(m_pathFrame);
    pathLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    pathLayout->setSpacing(0);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    m_path = new QLineEdit(m_pathFrame);
    m_path->setObjectName(QStringLiteral("txtPath"));
    pathLayout->addWidget(m_path);
    m_browse = new QPushButton(Tr("Browse folder"), m_pathFrame);
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    pathLayout->addWidget(m_browse);
    upLayout->addWidget(m_pathFrame);
    mainLayout->addWidget(up);

    m_buttons = new QFrame(m_main);
    m_buttons->setObjectName(QStringLiteral("frButtons"));
    auto* buttonLayout = new QHBoxLayout(m_buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout"));
    buttonLayout->setSpacing(20);
    buttonLayout->setContentsMargins(30, 20, 30, 20);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_continue = new QPushButton(Tr("Continue"), m_buttons);
    m_continue->setObjectName(QStringLiteral("btnContinue"));
    buttonLayout->addWidget(m_continue);
    m_cancel = new QPushButton(Tr("Cancel"), m_buttons);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_cancel);
    mainLayout->addWidget(m_buttons);

    top->addWidget(m_main);
}

QString ChooseFolderDialog::GetPath() const
{
    return m_path->text();
}

void ChooseFolderDialog::SetPath(const QString& path)
{
    m_path->setText(path);
}

void ChooseFolderDialog::SetTitle(const QString& title)
{
    m_title->setText(title);
}

void ChooseFolderDialog::ApplyStyle()
{
    ApplyLargeFont(m_title);
    ApplyWhitePanelStyle(m_main);
    ApplyWhitePanelStyle(m_pathFrame);
    ApplyLightPanelStyle(m_buttons);
    ApplyButtonStyle(m_continue, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_browse, ButtonStyleGrey);
    AppendStyleSheet(m_path, QStringLiteral("QWidget{border:none;}"));
}

void ChooseFolderDialog::OnClickBrowse()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnBrowse();
}
