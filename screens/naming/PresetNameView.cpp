#include "screens/naming/PresetNameView.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kContext = "PresetNameView";
}

PresetNameView::PresetNameView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("PresetNameView"));
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    auto* frMain = new QFrame(this);
    frMain->setObjectName(QStringLiteral("frMain"));
    dialogLayout->addWidget(frMain);
    auto* layout = new QVBoxLayout(frMain);
    layout->setContentsMargins(30, 30, 30, 25);
    layout->setSpacing(15);
    auto* lblTitle = new QLabel(QCoreApplication::translate(kContext, "Preset name"), frMain);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_txtName = new QLineEdit(frMain);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(20);
    buttons->addStretch(1);
    m_btnOk = new QPushButton(TranslatorButton::Tr(QStringLiteral("OK")), frMain);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(TranslatorButton::Tr(QStringLiteral("Cancel")), frMain);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    layout->addWidget(lblTitle);
    layout->addWidget(m_txtName);
    layout->addLayout(buttons);
    ApplyWhitePanelStyle(frMain);
    ApplyLineEditPadding(m_txtName);
    ApplyButtonStyle(m_btnOk, ButtonStyleBlack);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    SetContent(frMain);
    setWindowTitle(QCoreApplication::translate(kContext, "Preset name"));
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PresetNameView::SetName(const QString& name)
{
    m_txtName->setText(name);
}

QString PresetNameView::GetName() const
{
    return m_txtName->text();
}

std::pair<QString, bool> AskPresetName(const QString& current)
{
    QString name = current;
    for (;;) {
        PresetNameView view;
        view.SetName(name);
        if (view.exec() != QDialog::Accepted) {
            name.clear();
            break;
        }
        name = view.GetName();
        if (!name.isEmpty() && name.length() <= kMaxPresetNameLength)
            break;
        VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("#WrongProfileName")));
        ExecMessageBox(&box);
    }
    return {name, !name.isEmpty()};
}
