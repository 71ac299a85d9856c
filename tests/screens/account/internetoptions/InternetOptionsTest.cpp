#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/Proxy.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "screens/account/internetoptions/InternetOptionsInteractor.h"
#include "screens/account/internetoptions/InternetOptionsPresenter.h"
#include "screens/account/internetoptions/InternetOptionsView.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using velmoratest::LoopbackWebServer;

std::mutex g_logMutex;
QStringList g_log;

void Record(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.append(text);
}

class InternetOptions : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        QDir().mkpath(FixedDataPaths::DataRoot());
        LogHub::AddLogListener(&Record);
    }

    void SetUp() override
    {
        for (const char* key : {"ProxyType", "ProxyAddress", "ProxyPort", "ProxyUser", "ProxyPassword"})
            ASSERT_TRUE(UserSettings::Instance()->SetValue(QString::fromLatin1(key), QString()));
        ASSERT_TRUE(m_probe.Start());
        ProbeAt(m_probe.Url(QStringLiteral("/probe")));
    }

    void TearDown() override
    {
        CloudEndpoints::Install(CloudEndpoints::BuiltIn());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        std::lock_guard<std::mutex> lock(g_logMutex);
        for (const QString& line : g_log)
            EXPECT_FALSE(line.contains(QLatin1String("hunter2"))) << line.toStdString();
        g_log.clear();
    }

    static void ProbeAt(const QString& url)
    {
        CloudEndpoints endpoints = CloudEndpoints::BuiltIn();
        endpoints.probeSite = url;
        CloudEndpoints::Install(endpoints);
    }

    static ProxySettings Manual(const QString& address, int port)
    {
        ProxySettings settings;
        settings.type = 3;
        settings.address = address;
        settings.port = port;
        settings.user = QStringLiteral("operator");
        settings.password = QStringLiteral("hunter2");
        return settings;
    }

    // Shows the dialog and, inside its modal loop, runs the steps.
    int RunDialog(InternetOptionsPresenter& presenter, const std::function<void(InternetOptionsView*)>& steps)
    {
        presenter.Create(nullptr);
        InternetOptionsView* view = presenter.View();
        QTimer::singleShot(0, view, [view, steps] { steps(view); });
        return presenter.ShowView();
    }

    static QPushButton* Button(InternetOptionsView* view, const QString& text)
    {
        for (QPushButton* button : view->findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    LoopbackWebServer m_probe;
};

TEST_F(InternetOptions, StoredSettingsFillTheDialogWithAMaskedPassword)
{
    InternetOptionsInteractor().Save(Manual(QStringLiteral("proxy.lan"), 3128));
    InternetOptionsPresenter presenter;
    presenter.Create(nullptr);
    const ProxySettings shown = presenter.View()->GetSettings();
    EXPECT_EQ(shown.type, 3);
    EXPECT_EQ(shown.address, QStringLiteral("proxy.lan"));
    EXPECT_EQ(shown.port, 3128);
    EXPECT_EQ(shown.user, QStringLiteral("operator"));
    EXPECT_EQ(shown.password, QStringLiteral("hunter2"));
    QLineEdit* password = presenter.View()->findChild<QLineEdit*>(QStringLiteral("proxyPassword"));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_NE(UserSettings::Instance()->GetString(QStringLiteral("ProxyPassword"), QString()), QStringLiteral("hunter2"));
}

TEST_F(InternetOptions, OkWithDisabledSavesAppliesAndChecksNothing)
{
    InternetOptionsInteractor().Save(Manual(QStringLiteral("proxy.lan"), 3128));
    InternetOptionsPresenter presenter;
    const int result = RunDialog(presenter, [](InternetOptionsView* view) {
        view->findChildren<QRadioButton*>()[0]->click(); // "Disabled"
        Button(view, QStringLiteral("Ok"))->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Proxy::Type(), 2);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    EXPECT_TRUE(m_probe.Requests().empty());
}

TEST_F(InternetOptions, OkWithSystemProxySkipsValidationButChecks)
{
    InternetOptionsPresenter presenter;
    const int result = RunDialog(presenter, [](InternetOptionsView* view) {
        ProxySettings system;
        system.type = 0; // address and port left empty: not validated
        view->SetSettings(system);
        Button(view, QStringLiteral("Ok"))->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Proxy::Type(), 0);
    EXPECT_EQ(m_probe.Requests().size(), 1u);
}

TEST_F(InternetOptions, FailedCheckRestoresThePreviousSettingsAndKeepsTheDialogOpen)
{
    InternetOptionsInteractor().Save(Manual(QStringLiteral("old.proxy.lan"), 8080));
    ProbeAt(velmoratest::RefusingUrl());
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    InternetOptionsPresenter presenter;
    bool stillOpen = false;
    QImage shot;
    const int result = RunDialog(presenter, [&](InternetOptionsView* view) {
        view->SetSettings(Manual(QStringLiteral("new.proxy.lan"), 3128));
        Button(view, QStringLiteral("Ok"))->click(); // returns after the check and its message
        stillOpen = view->isVisible() && view->isEnabled();
        shot = view->grab().toImage();
        // Cancel now re-applies what is stored: the previous settings.
        Button(view, QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(answerer->Seen().size(), 1u);
    EXPECT_EQ(answerer->Seen()[0].text, QStringLiteral("#ProxyConnectionError"));
    EXPECT_EQ(Proxy::Address(), QStringLiteral("old.proxy.lan"));
    EXPECT_EQ(Proxy::Port(), 8080);
    EXPECT_EQ(Proxy::Password(), QStringLiteral("hunter2"));
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("old.proxy.lan"));

    ASSERT_FALSE(shot.isNull());
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/internet-options-after-failed-check.png")));
}

TEST_F(InternetOptions, ManualProxyWithoutAPortIsRefusedBeforeAnythingIsStored)
{
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    InternetOptionsPresenter presenter;
    RunDialog(presenter, [](InternetOptionsView* view) {
        view->SetSettings(Manual(QStringLiteral("proxy.lan"), 0));
        Button(view, QStringLiteral("Ok"))->click();
        view->Dismiss();
    });
    EXPECT_EQ(answerer->Seen().size(), 1u); // the validation message
    EXPECT_EQ(Proxy::Type(), 2);
    EXPECT_TRUE(m_probe.Requests().empty());
}

TEST_F(InternetOptions, ClosingWhileBusyIsIgnored)
{
    InternetOptionsPresenter presenter;
    presenter.Create(nullptr);
    InternetOptionsView* view = presenter.View();
    view->show();
    view->SetBusy(true);
    view->reject();
    EXPECT_TRUE(view->isVisible());
    view->SetBusy(false);
    view->reject();
    EXPECT_FALSE(view->isVisible());
}

} // namespace
