/*
 * Shows a message box with a text input and hands the typed text back to the caller. GetText
 * starts the run, Exec copies the input when the base run returns, and GetText then returns that
 * copy.
 */
#include "widgets/messagebox/VexaExtendedMessageBox.h"

#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/WidgetSizing.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

VexaExtendedMessageBox::VexaExtendedMessageBox(QString title, QString textKey, QString okKey, QString cancelKey,
                                               QWidget* parent)
    : BasicStyledMessageBox(std::move(title), std::move(textKey), parent)
    , m_okKey(std::move(okKey))
    , m_cancelKey(std::move(cancelKey))
{
    // A virtual call made while the base is being constructed cannot reach this override, so the
    // setup runs here, once both keys have been stored.
    VexaExtendedMessageBox::SetupButtons();
}

void VexaExtendedMessageBox::SetupButtons()
{
    BasicStyledMessageBox::SetupButtons();
    m_form.chBox->hide();
    m_form.txtEdit->show();
    m_form.textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form.txtEdit->setFocus(Qt::OtherFocusReason);
    ApplyLineEditPadding(m_form.txtEdit);
    m_form.horizontalLayout->setSpacing(20);
    m_form.btnCancel->show();
    m_form.txtEdit->setFocus(Qt::OtherFocusReason);
    VexaExtendedMessageBox::ApplyStyle();
    m_form.btnOk->setText(TranslatorButton::Tr(m_okKey.isEmpty() ? QStringLiteral("ok") : m_okKey));
    m_form.btnCancel->setText(TranslatorButton::Tr(m_cancelKey.isEmpty() ? QStringLiteral("cancel") : m_cancelKey));
}

void VexaExtendedMessageBox::ApplyStyle()
{
    BasicStyledMessageBox::ApplyStyle();
    m_form.textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FitTextEditHeight(m_form.textBrowser, 0, Settings::Sizes().MessageBoxMaxHeight);
}

void VexaExtendedMessageBox::Exec(int& result)
{
    BasicStyledMessageBox::Exec(result);
    // Copied here so that GetText, which may be running on another thread, reads a plain string
    // and not the widget.
    m_enteredText = m_form.txtEdit->text();
}

QString VexaExtendedMessageBox::GetText()
{
    // Cleared first, or a run that never reaches Exec would return the text of an earlier one.
    m_enteredText.clear();
    ExecMessageBox(this);
    return m_enteredText;
}
