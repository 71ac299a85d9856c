/*
 * Asks a yes/no question by relabelling the base box's ok and cancel buttons, and adds no click
 * handling of its own.
 */
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QHBoxLayout>
#include <QPushButton>

VexaMessageBoxYesNo::VexaMessageBoxYesNo(QString title, QString textKey, QWidget* parent)
    : BasicStyledMessageBox(std::move(title), std::move(textKey), parent)
{
    VexaMessageBoxYesNo::SetupButtons();
}

VexaMessageBoxYesNo::VexaMessageBoxYesNo(QString textKey, QWidget* parent)
    : VexaMessageBoxYesNo(QString(), std::move(textKey), parent)
{
}

void VexaMessageBoxYesNo::SetupButtons()
{
    // The base setup goes first, so the texts, spacing and visibility set below have the last
    // word.
    BasicStyledMessageBox::SetupButtons();
    m_form.btnOk->setText(TranslatorButton::Tr(QStringLiteral("yes")));
    m_form.btnCancel->setText(TranslatorButton::Tr(QStringLiteral("no")));
    m_form.horizontalLayout->setSpacing(20);
    m_form.btnCancel->show();
}
