#include "widgets/waiting/WaitingDialogPresenter.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WaitingDialogPresenter* WaitingDialogPresenter::Instance()
{
    static WaitingDialogPresenter* presenter = new WaitingDialogPresenter;
    return presenter;
}

WaitingDialogPresenter::WaitingDialogPresenter()
{
    // Queued: a worker's request is carried out on the presenter's thread.
    connect(this, &WaitingDialogPresenter::SignalShowDialog, this, &WaitingDialogPresenter::OnShowDialog,
            Qt::QueuedConnection);
    connect(this, &WaitingDialogPresenter::SignalHideDialog, this, &WaitingDialogPresenter::OnHideDialog,
            Qt::QueuedConnection);
}

QDialog* WaitingDialogPresenter::Dialog() const
{
    return m_dialog.data();
}

bool WaitingDialogPresenter::IsDialogShown() const
{
    return m_dialog && m_dialog->isVisible();
}

void WaitingDialogPresenter::OnShowDialog(const QString& text)
{
    if (!m_dialog) {
        m_dialog = new QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        m_dialog->setObjectName(QStringLiteral("WaitingDialog"));
        m_dialog->setWindowTitle(GetApplicationName());
        auto* layout = new QVBoxLayout(m_dialog);
        auto* label = new QLabel(m_dialog);
        label->setObjectName(QStringLiteral("lblWaiting"));
        layout->addWidget(label);
        auto* cancel = new QPushButton(TranslatorButton::Tr(QStringLiteral("Cancel")), m_dialog);
        layout->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, &WaitingDialogPresenter::SignalCanceled);
        connect(cancel, &QPushButton::clicked, m_dialog.data(), &QDialog::hide);
    }
    if (auto* label = m_dialog->findChild<QLabel*>(QStringLiteral("lblWaiting")))
        label->setText(TranslatorMessage::Tr(text));
    m_dialog->show();
}

void WaitingDialogPresenter::OnHideDialog()
{
    if (m_dialog)
        m_dialog->hide();
}

void HideWaitingDialog()
{
    emit WaitingDialogPresenter::Instance()->SignalHideDialog();
}

void ShowWaitingDialog(const QString& text)
{
    emit WaitingDialogPresenter::Instance()->SignalShowDialog(text);
}
