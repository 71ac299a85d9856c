/*
 * Runs the payment history dialog through its presenter, with a scripted peer as the server,
 * scripted message boxes, and a path chooser in place of the save dialog. A test first scripts the
 * transactions and installs its boxes and DialogScript, then calls ShowHistory. The script's step
 * works on the open view, ticking rows and pressing the button, and closes it so that ShowHistory
 * can return. Requests, box texts and saved files are checked afterwards.
 */
#include "screens/account/paymenthistory/PaymentHistoryInteractor.h"
#include "screens/account/paymenthistory/PaymentHistoryItem.h"
#include "screens/account/paymenthistory/PaymentHistoryPresenter.h"
#include "screens/account/paymenthistory/PaymentHistoryView.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfileManagementSpacer.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/browser/meshdownloader/FileDownloaderBase.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/PaymentsPeer.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QNetworkProxy>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>


namespace {

using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;
using velmoratest::PaymentsPeer;

// Noon local time keeps the calendar day stable: a time near midnight could show as the day before
// or after if an hour is lost or gained.
qint64 LocalNoon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch();
}

// Takes the expected style from a real separator put in the same state, so the tests hold no style
// text and survive a change of colours.
QString SeparatorStyle(int state)
{
    VexaProfileManagementSpacer reference;
    reference.SetState(state);
    return reference.Line()->styleSheet();
}

// Gives each test its own peer, user and temporary folder. m_cancelSave is read when the chooser
// is called, so a test may set it at any time before the click.
class PaymentHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_user->id = QStringLiteral("u1");
        m_user->jwt = QStringLiteral("token-1");
        m_folder = QString::fromStdString(m_dir.Path());
        // Invoices are saved under the proposed name in the suite's folder.
        FileDownloaderBase::SetPathChooser([this](QWidget*, const QString& proposed) {
            m_proposed.push_back(proposed);
            // An empty path is how the chooser reports that the user cancelled.
            if (m_cancelSave)
                return QString();
            // Only the file name of the proposal is kept, so saving cannot land outside the
            // temporary folder.
            return m_folder + QLatin1Char('/') + QFileInfo(proposed).fileName();
        });
    }
    // The chooser is static and its lambda holds this fixture's pointer; left in place, it would
    // refer to a destroyed object in the next test.
    void TearDown() override { FileDownloaderBase::SetPathChooser({}); }

    // January, March and February 2019; the March one may have no amount.
    void ScriptThreeMonths(const QByteArray& marchAmount = "49.99")
    {
        // The order is not by date, so sorted rows must come from the code under test. The pending
        // entry has the latest date: if it were counted, there would be four rows and the period
        // would end on Mar 09.
        m_payments.ScriptTransactions({
            PaymentsPeer::Transaction("jan", LocalNoon(2019, 1, 1), "10.00", "completed", "January plan"),
            PaymentsPeer::Transaction("mar", LocalNoon(2019, 3, 3), marchAmount, "refunded", "March plan"),
            PaymentsPeer::Transaction("pend", LocalNoon(2019, 3, 9), "5.00", "pending", "Pending"),
            PaymentsPeer::Transaction("feb", LocalNoon(2019, 2, 2), "20.00", "canceled", "February plan"),
        });
    }
    std::vector<CloudPeer::Request> InvoiceRequests() const
    {
        return m_peer.RequestsTo("GET", "/api/cp/billing/invoice");
    }

    CloudPeer m_peer;
    // Built on m_peer, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    PaymentsPeer m_payments{m_peer};
    SharedUserInfo m_user = std::make_shared<UserInfo>();
    velmoratest::TempDir m_dir;
    QString m_folder;
    std::vector<QString> m_proposed;
    bool m_cancelSave = false;
    const QByteArray m_pdf = QByteArray("%PDF-1.4\n") + QByteArray(50000, 'i') + "\n%%EOF\n";
};

TEST_F(PaymentHistoryTest, WithoutSettledPaymentsNoDialogOpens)
{
    // Pending and created payments are not settled, so neither makes a row and a message box
    // appears in place of the dialog.
    m_payments.ScriptTransactions({PaymentsPeer::Transaction("a", 1, "5", "pending"),
                                   PaymentsPeer::Transaction("b", 2, "5", "created")});
    auto boxes = ScriptedBoxes::Install();
    // Expected never to run. Should a dialog open after all, the step closes it, and the test
    // fails instead of hanging.
    DialogScript anyDialog("PaymentHistoryView", {[](QWidget* view) { view->close(); }});
    PaymentHistoryPresenter presenter(m_user, nullptr);
    EXPECT_EQ(presenter.ShowHistory(), 0);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#NoPaymentTransactions")));
    EXPECT_EQ(anyDialog.StepsRun(), 0);
    // The owner's transactions were asked with the user's token.
    const auto pages = m_peer.RequestsTo("GET", PaymentsPeer::TransactionsPath());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].headers.value("authorization"), QByteArray("JWT token-1"));
}

TEST_F(PaymentHistoryTest, RowsNewestFirstWithThePeriodAndTheSeparators)
{
    // The labels take month names from the system locale, so the literal texts below match only
    // where January is "Jan".
    if (QLocale::system().monthName(1, QLocale::ShortFormat) != QStringLiteral("Jan"))
        GTEST_SKIP() << "the period is checked in an English system locale";
    ScriptThreeMonths();
    DialogScript script("PaymentHistoryView", {[](QWidget* widget) {
        auto* view = static_cast<PaymentHistoryView*>(widget);
        EXPECT_EQ(view->PeriodLabel()->text(), QStringLiteral("Jan 01, 2019 - Mar 03, 2019"));
        const auto& rows = view->Rows();
        EXPECT_EQ(rows.size(), 3u);
        // EXPECT_EQ does not stop the step, and indexing a shorter list would read past its end.
        // An ASSERT would return without closing the view, leaving the dialog open.
        if (rows.size() != 3u) {
            view->close();
            return;
        }
        EXPECT_EQ(rows[0]->DateLabel()->text(), QStringLiteral("Mar 03, 2019"));
        EXPECT_EQ(rows[1]->DateLabel()->text(), QStringLiteral("Feb 02, 2019"));
        EXPECT_EQ(rows[2]->DateLabel()->text(), QStringLiteral("Jan 01, 2019"));
        EXPECT_EQ(rows[0]->AmountLabel()->text(), QStringLiteral("$49.99 USD"));
        EXPECT_EQ(rows[0]->StatusLabel()->text(), QStringLiteral("Refunded"));
        EXPECT_EQ(rows[1]->StatusLabel()->text(), QStringLiteral("Canceled"));
        // Asks about visibility relative to the row, so the answer does not depend on whether the
        // window itself is on screen.
        EXPECT_TRUE(rows[0]->Separator()->isVisibleTo(rows[0]));
        EXPECT_FALSE(rows[2]->Separator()->isVisibleTo(rows[2])) << "the last row has none";

        rows[0]->CheckBox()->setChecked(true);
        rows[1]->CheckBox()->setChecked(true);
        // Rows 0 and 1 are ticked. The line between two ticked rows has state 0, the one between a
        // ticked and an unticked row has state 1, and the one of the unticked last row has state
        // 2.
        EXPECT_EQ(rows[0]->Separator()->Line()->styleSheet(), SeparatorStyle(0));
        EXPECT_EQ(rows[1]->Separator()->Line()->styleSheet(), SeparatorStyle(1));
        EXPECT_EQ(rows[2]->Separator()->Line()->styleSheet(), SeparatorStyle(2));
        EXPECT_EQ(view->GetSelectedTransactions().size(), 2u);
#ifdef VELMORA_TEST_OUTPUT_DIR
        const QString shot = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/payment_history_two_of_three.png");
        EXPECT_TRUE(view->grab().save(shot)) << shot.toStdString();
#endif
        view->close();
    }});
    PaymentHistoryPresenter presenter(m_user, nullptr);
    presenter.ShowHistory();
    // The checks above live inside the step; without this line the test would pass even if the
    // dialog never opened.
    EXPECT_EQ(script.StepsRun(), 1);
}

TEST_F(PaymentHistoryTest, InvoicesOfTheTickedRowsAreSaved)
{
    // An amount of 0.00 makes March the payment without an invoice.
    ScriptThreeMonths("0.00");
    const QString invoiceUrl = m_peer.Server().Url(QStringLiteral("/files/invoice.pdf"));
    m_payments.ServeFile("/files/invoice.pdf", m_pdf, "application/pdf");
    m_payments.ScriptInvoices({invoiceUrl});
    auto boxes = ScriptedBoxes::Install();
    DialogScript script("PaymentHistoryView", {[](QWidget* widget) {
        auto* view = static_cast<PaymentHistoryView*>(widget);
        // Nothing ticked first.
        view->InvoiceButton()->click();
        // The view must be usable again after the click, both when nothing was ticked and after a
        // full run.
        EXPECT_TRUE(view->isEnabled());
        for (PaymentHistoryItem* row : view->Rows())
            row->CheckBox()->setChecked(true);
        view->InvoiceButton()->click();
        EXPECT_TRUE(view->isEnabled());
        view->close();
    }});
    PaymentHistoryPresenter presenter(m_user, nullptr);
    presenter.ShowHistory();
    ASSERT_EQ(script.StepsRun(), 1);

    const std::vector<QString> texts = boxes->Texts();
    // One box for the click with nothing ticked, then one for each of the three rows, newest
    // first.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], TranslatorMessage::Tr(QStringLiteral("#PleaseChooseTransaction")));
    EXPECT_EQ(texts[1], TranslatorMessage::Tr(QStringLiteral("#NoPaymentDetails")) + QStringLiteral("\nMarch plan"));
    EXPECT_EQ(texts[2],
              TranslatorMessage::Tr(QStringLiteral("#InvoiceDownloadedSuccessfully")).arg(QStringLiteral("February plan")));
    const auto asked = InvoiceRequests();
    ASSERT_EQ(asked.size(), 2u) << "the payment without amount has no invoice";
    EXPECT_TRUE(asked[0].target.endsWith("?id=feb"));
    EXPECT_TRUE(asked[1].target.endsWith("?id=jan"));
    // Only the date is filled in, because the file name is made from the month and year of the
    // payment.
    TransactionData paid;
    paid.date = LocalNoon(2019, 2, 2);
    const QString february =
        m_folder + QStringLiteral("/") + PaymentHistoryInteractor::MakeInvoiceFileName(paid) + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(february)) << february.toStdString();
    QFile served(m_folder + QStringLiteral("/served.pdf"));
    ASSERT_TRUE(served.open(QIODevice::WriteOnly));
    served.write(m_pdf);
    served.close();
    // cmp compares byte by byte and exits with 0 only for equal files. If it cannot be started,
    // execute gives a negative value, so the check fails then too.
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {served.fileName(), february}), 0);
    // The user's token must not appear in any line logged during the downloads.
    for (const QString& line : velmoratest::TakeLogLines())
        EXPECT_FALSE(line.contains(QLatin1String("token-1"))) << line.toStdString();
}

TEST_F(PaymentHistoryTest, ACancelledSaveEndsTheRun)
{
    ScriptThreeMonths();
    m_payments.ScriptInvoices({m_peer.Server().Url(QStringLiteral("/files/invoice.pdf"))});
    m_cancelSave = true;
    auto boxes = ScriptedBoxes::Install();
    DialogScript script("PaymentHistoryView", {[](QWidget* widget) {
        auto* view = static_cast<PaymentHistoryView*>(widget);
        // Ticks March and January. The March invoice is asked for, the chooser then cancels, and
        // the run stops before January, with no message box and no file.
        view->Rows()[0]->CheckBox()->setChecked(true);
        view->Rows()[2]->CheckBox()->setChecked(true);
        view->InvoiceButton()->click();
        view->close();
    }});
    PaymentHistoryPresenter presenter(m_user, nullptr);
    presenter.ShowHistory();
    EXPECT_EQ(InvoiceRequests().size(), 1u) << "the second invoice is not asked for";
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files).size(), 0);
}

TEST(PaymentHistoryInvoiceNames, MonthAndYearOfThePayment)
{
    // The month name follows the system locale, so the expected name is built from it and holds in
    // any language. The fixed text below is compared only where the month is called "March".
    const QString march = QLocale::system().monthName(3);
    TransactionData payment;
    payment.date = LocalNoon(2019, 3, 5);
    EXPECT_EQ(PaymentHistoryInteractor::MakeInvoiceFileName(payment),
              QStringLiteral("Orbiquant_Invoice_") + march + QStringLiteral("2019"));
    if (march == QStringLiteral("March")) {
        EXPECT_EQ(PaymentHistoryInteractor::MakeInvoiceFileName(payment) + QStringLiteral(".pdf"),
                  QStringLiteral("Orbiquant_Invoice_March2019.pdf"));
    }
}

} // namespace
