/*
 * Asks a question with three answers and reports them on two levels: a button code that names the
 * answer, and the dialog result, accepted for yes and rejected for the other two. The constructor
 * sets up the buttons and then connects the slots that record the code.
 */
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QPushButton>

VexaMessageBoxYesNoCancel::VexaMessageBoxYesNoCancel(QString title, QString textKey, QWidget* parent)
    : BasicStyledMessageBox(std::move(title), std::move(textKey), parent)
{
    // Both overrides are called here because virtual calls in the base constructor stop at the
    // base's own versions.
    VexaMessageBoxYesNoCancel::SetupButtons();
    VexaMessageBoxYesNoCancel::ConnectButtons();
}

VexaMessageBoxYesNoCancel::VexaMessageBoxYesNoCancel(QString textKey, QWidget* parent)
    : VexaMessageBoxYesNoCancel(QString(), std::move(textKey), parent)
{
}

void VexaMessageBoxYesNoCancel::SetupButtons()
{
    BasicStyledMessageBox::SetupButtons();
    m_form.btnOk->setText(TranslatorButton::Tr(QStringLiteral("yes")));
    m_form.btnCancel->setText(TranslatorButton::Tr(QStringLiteral("no")));
    m_form.btnCancel2->setText(TranslatorButton::Tr(QStringLiteral("cancel")));
    m_form.btnCancel->show();
    m_form.btnCancel2->show();
}

// Only the kind's own connections: those of the base were made by its
// constructor and run first.
void VexaMessageBoxYesNoCancel::ConnectButtons()
{
    connect(m_form.btnOk, &QPushButton::clicked, this, &VexaMessageBoxYesNoCancel::YesClicked);
    connect(m_form.btnCancel, &QPushButton::clicked, this, &VexaMessageBoxYesNoCancel::NoClicked);
    connect(m_form.btnCancel2, &QPushButton::clicked, this, &VexaMessageBoxYesNoCancel::CancelClicked);
}

void VexaMessageBoxYesNoCancel::YesClicked()
{
    SetButtonCode(MessageBoxYes);
    accept();
}

void VexaMessageBoxYesNoCancel::NoClicked()
{
    // No and cancel both reject, so this code is what tells them apart; it is set before the
    // dialog finishes.
    SetButtonCode(MessageBoxNo);
    reject();
}

void VexaMessageBoxYesNoCancel::CancelClicked()
{
    SetButtonCode(MessageBoxCancel);
    reject();
}
