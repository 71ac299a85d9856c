#include "widgets/messagebox/VexaCheckableMessageBox.h"

#include "widgets/messagebox/MessageBoxObservers.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

VexaCheckableMessageBox::VexaCheckableMessageBox(QString title, QString textKey, QString okKey, QString cancelKey,
                                                 QString checkKey, QWidget* parent)
    : BasicStyledMessageBox(std::move(title), std::move(textKey), parent)
    , m_okKey(std::move(okKey))
    , m_cancelKey(std::move(cancelKey))
    , m_checkKey(checkKey.isEmpty() ? QStringLiteral("#DoNotShowItAgain") : std::move(checkKey))
{
    VexaCheckableMessageBox::SetupButtons();
}

VexaCheckableMessageBox::VexaCheckableMessageBox(QString textKey, QString checkKey, QWidget* parent)
    : VexaCheckableMessageBox(QString(), std::move(textKey), QString(), QString(), std::move(checkKey), parent)
{
}

void VexaCheckableMessageBox::SetupButtons()
{
    BasicStyledMessageBox::SetupButtons();
    m_form.chBox->setChecked(false);
    m_form.chBox->setText(TranslatorMessage::Tr(m_checkKey));
    // The check box moves from under the text to the start of the button row.
    if (m_form.horizontalLayout->indexOf(m_form.chBox) < 0) {
        m_form.verticalLayout_3->removeWidget(m_form.chBox);
        m_form.horizontalLayout->insertWidget(0, m_form.chBox);
    }
    for (int item = 0; item < 3; ++item)
        m_form.horizontalLayout->setStretch(item, 1);
    m_form.chBox->show();
    if (!m_okKey.isEmpty())
        m_form.btnOk->setText(TranslatorButton::Tr(m_okKey));
    if (!m_cancelKey.isEmpty()) {
        m_form.btnCancel->setText(TranslatorButton::Tr(m_cancelKey));
        m_form.btnCancel->show();
    }
}

bool VexaCheckableMessageBox::Exec()
{
    if (!BelongsToGuiThread() || QThread::currentThread() != thread()) {
        LogHub::Log(QStringLiteral("Checkable message box not shown: called outside its GUI thread: ") + Text(),
                    false);
        return false;
    }
    show();
    AnnounceMessageBox(m_form.btnOk, m_form.btnCancel, Text());
    return exec() == 1;
}

bool VexaCheckableMessageBox::IsChecked() const
{
    return m_form.chBox->isChecked();
}
