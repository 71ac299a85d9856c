#include "screens/account/paymenthistory/PaymentHistoryPresenter.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/paymenthistory/PaymentHistoryInteractor.h"
#include "screens/account/paymenthistory/PaymentHistoryItem.h"
#include "screens/account/paymenthistory/PaymentHistoryView.h"
#include "screens/browser/meshdownloader/InvoiceDownloader.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <cmath>

namespace {

// The text is made here: the box shows it as plain text.
void ShowText(const QString& text)
{
    VexaMessageBox box(QString(), text);
    ExecMessageBox(&box);
}

QString Translated(const char* key)
{
    return TranslatorMessage::Tr(QLatin1String(key));
}

} // namespace

PaymentHistoryViewDelegate::PaymentHistoryViewDelegate(PaymentHistoryPresenter* presenter)
    : m_presenter(presenter)
{
}

void PaymentHistoryViewDelegate::OnInvoiceClicked()
{
    m_presenter->DownloadInvoices();
}

PaymentHistoryPresenter::PaymentHistoryPresenter(SharedUserInfo user, QWidget* parent)
    : m_delegate(std::make_shared<PaymentHistoryViewDelegate>(this))
    , m_view(std::make_unique<PaymentHistoryView>(m_delegate, parent))
    , m_interactor(std::make_unique<PaymentHistoryInteractor>(std::move(user)))
{
}

PaymentHistoryPresenter::~PaymentHistoryPresenter() = default;

int PaymentHistoryPresenter::ShowHistory()
{
    std::vector<SharedTransactionData> transactions;
    if (!m_interactor->LoadTransactions(transactions))
        return 0;
    ShowHistoryPeriod(transactions.back(), transactions.front());
    m_view->SetTransactions(transactions);
    return m_view->exec();
}

void PaymentHistoryPresenter::ShowHistoryPeriod(const SharedTransactionData& oldest,
                                                const SharedTransactionData& newest)
{
    if (!oldest || !newest)
        return;
    m_view->SetPeriod(PaymentHistoryItem::DateText(oldest->date) + QStringLiteral(" - ") +
                      PaymentHistoryItem::DateText(newest->date));
}

bool PaymentHistoryPresenter::CheckPaymentDetails(const TransactionData& transaction) const
{
    if (std::fabs(transaction.amount) > 1e-5f)
        return true;
    ShowText(Translated("#NoPaymentDetails") + QLatin1Char('\n') + transaction.description);
    return false;
}

void PaymentHistoryPresenter::DownloadInvoices()
{
    m_view->setEnabled(false);
    const std::vector<SharedTransactionData> selected = m_view->GetSelectedTransactions();
    if (selected.empty()) {
        VexaMessageBox box(QString(), QStringLiteral("#PleaseChooseTransaction"));
        ExecMessageBox(&box);
        m_view->setEnabled(true);
        return;
    }
    {
        InvoiceDownloader downloader;
        for (const SharedTransactionData& transaction : selected) {
            if (!CheckPaymentDetails(*transaction))
                continue;
            const QString url = m_interactor->GetInvoiceUrl(transaction->id);
            if (url.isEmpty()) {
                ShowText(Translated("#InvoiceCantBeGenerated").arg(transaction->description));
                continue;
            }
            const QString name = PaymentHistoryInteractor::MakeInvoiceFileName(*transaction);
            if (!downloader.Start(m_view.get(), url, name))
                break;
            ShowText(Translated("#InvoiceDownloadedSuccessfully").arg(transaction->description));
        }
        HideProgressPlate();
    }
    m_view->setEnabled(true);
}
