/*
 * Turns a click on one of three buttons into a button code. The constructor connects the slots and
 * then sets each button's text and visibility from its key; a slot records its code and accepts
 * the dialog.
 */
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QPushButton>

namespace {

void SetupCustomButton(QPushButton* button, const QString& key)
{
    button->setVisible(!key.isEmpty());
    button->setText(TranslatorButton::Tr(key));
}

} // namespace

VexaMessageBoxCustomButtons::VexaMessageBoxCustomButtons(QString title, QString textKey, QString firstKey,
                                                         QString secondKey, QString thirdKey, QWidget* parent)
    : BasicStyledMessageBox(std::move(title), std::move(textKey), parent)
{
    // The base constructor cannot reach this override, so the connections are made here. Another
    // call would connect the slots a second time.
    VexaMessageBoxCustomButtons::ConnectButtons();
    SetupCustomButton(m_form.btnOk, firstKey);
    SetupCustomButton(m_form.btnCancel, secondKey);
    SetupCustomButton(m_form.btnCancel2, thirdKey);
}

// The base connection of the second button rejects first; the accept here
// runs after it and decides the result.
void VexaMessageBoxCustomButtons::ConnectButtons()
{
    connect(m_form.btnOk, &QPushButton::clicked, this, &VexaMessageBoxCustomButtons::OnFirstButtonClicked);
    connect(m_form.btnCancel, &QPushButton::clicked, this, &VexaMessageBoxCustomButtons::OnSecondButtonClicked);
    connect(m_form.btnCancel2, &QPushButton::clicked, this, &VexaMessageBoxCustomButtons::OnThirdButtonClicked);
}

void VexaMessageBoxCustomButtons::OnFirstButtonClicked()
{
    // Stored before accept, so the code is already in place when the dialog reports that it has
    // finished.
    SetButtonCode(MessageBoxFirstButton);
    accept();
}

void VexaMessageBoxCustomButtons::OnSecondButtonClicked()
{
    SetButtonCode(MessageBoxSecondButton);
    accept();
}

void VexaMessageBoxCustomButtons::OnThirdButtonClicked()
{
    SetButtonCode(MessageBoxThirdButton);
    accept();
}
