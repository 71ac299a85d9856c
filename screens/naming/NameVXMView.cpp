#include "screens/naming/NameVXMView.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/validation/FieldRules.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kContext = "NameVXMView";
}

NameVXMView::NameVXMView(std::weak_ptr<INameVXMViewDelegate> delegate, QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_delegate(std::move(delegate))
{
    setObjectName(QStringLiteral("NameVXM"));
    resize(582, 212);
    SetContent(BuildForm());
    SetPreferredSize(QSize(582, 212));
    connect(m_btnSave, &QPushButton::clicked, this, &NameVXMView::OnClickSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetRenameMode(false);
}

QWidget* NameVXMView::BuildForm()
{
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    auto* frMain = new QFrame(this);
    frMain->setObjectName(QStringLiteral("frMain"));
    dialogLayout->addWidget(frMain);
    auto* mainLayout = new QVBoxLayout(frMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto* frUp = new QFrame(frMain);
    frUp->setObjectName(QStringLiteral("frUp"));
    auto* upLayout = new QVBoxLayout(frUp);
    upLayout->setContentsMargins(30, 30, 30, 20);
    upLayout->setSpacing(10);
    m_lblFileName = new QLabel(frUp);
    m_lblFileName->setObjectName(QStringLiteral("lblFileName"));
    QFont bold = m_lblFileName->font();
    bold.setWeight(QFont::Bold);
    m_lblFileName->setFont(bold);
    m_txtFileName = new BarCodeLineEdit(frUp);
    m_txtFileName->setObjectName(QStringLiteral("txtFileName"));
    m_txtFileName->setMaxLength(fieldvalidation::GetFieldLengthLimits(fieldvalidation::FileName).second);
    upLayout->addWidget(m_lblFileName);
    upLayout->addWidget(m_txtFileName);
    mainLayout->addWidget(frUp);

    auto* frButtons = new QFrame(frMain);
    frButtons->setObjectName(QStringLiteral("frButtons"));
    auto* buttons = new QHBoxLayout(frButtons);
    buttons->setContentsMargins(30, 20, 30, 20);
    buttons->setSpacing(20);
    m_lblDescription = new QLabel(frButtons);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lblDescription->setWordWrap(true);
    m_btnSave = new QPushButton(frButtons);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnSave->setDefault(true);
    m_btnCancel = new QPushButton(frButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setText(QCoreApplication::translate(kContext, "Cancel"));
    buttons->addWidget(m_lblDescription, 1);
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnCancel);
    mainLayout->addWidget(frButtons);

    ApplyWhitePanelStyle(frUp);
    ApplyLightPanelStyle(frButtons);
    ApplyLineEditPadding(m_txtFileName);
    ApplyButtonStyle(m_btnSave, ButtonStyleBlack);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    return frMain;
}

void NameVXMView::SetName(const QString& name)
{
    m_txtFileName->setText(name);
}

QString NameVXMView::GetName() const
{
    return m_txtFileName->text();
}

QLineEdit* NameVXMView::NameLine() const
{
    return m_txtFileName;
}

void NameVXMView::SetRenameMode(bool rename)
{
    const QString title = rename ? QCoreApplication::translate(kContext, "Rename 3D View")
                                 : QCoreApplication::translate(kContext, "Save as");
    setWindowTitle(title);
    m_lblFileName->setText(title);
    m_btnSave->setText(rename ? QCoreApplication::translate(kContext, "Rename")
                              : QCoreApplication::translate(kContext, "Save"));
}

void NameVXMView::OnClickSave()
{
    // The presenter may be gone already; then the press does nothing.
    if (auto delegate = m_delegate.lock()) {
        if (delegate->OnSave())
            accept();
    }
}
