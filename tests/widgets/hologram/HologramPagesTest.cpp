#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/RemoveBGMainWidget.h"
#include "widgets/hologram/RemoveBGRegistrationWidget.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "widgets/hologram/ProcessStepWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class HologramPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }
};

QString Amount(const char* key, const char* amount)
{
    return TranslatorMessage::Tr(QLatin1String(key)).arg(QLatin1String(amount));
}

TEST_F(HologramPages, BalancesAndCreditsShowTwoDecimals)
{
    RemoveBGMainWidget page;
    // The design texts stay until a value is set.
    EXPECT_EQ(page.SubscriptionLabel()->text(),
              QCoreApplication::translate("RemoveBGMain", "Subscription Balance: 0.00"));
    page.SetTotalBalance(1);
    page.SetSubscriptionBalance(0.5);
    page.SetPayAsYouGoBalance(1234.567);
    page.SetSpendCredits(12.5);
    EXPECT_EQ(page.TotalLabel()->text(), Amount("#TotalBalance", "1.00"));
    EXPECT_TRUE(page.TotalLabel()->text().contains(QStringLiteral("1.00")));
    EXPECT_EQ(page.SubscriptionLabel()->text(), Amount("#SubscriptionBalance", "0.50"));
    EXPECT_EQ(page.PayAsYouGoLabel()->text(), Amount("#PayAsYouGoBalance", "1234.57"));
    EXPECT_EQ(page.UseServiceButton()->text(), Amount("#SpendCredits", "12.50"));
    EXPECT_EQ(page.DescriptionLabel()->text(), TranslatorMessage::Tr(QStringLiteral("#RemoveBGMainDescription")));

    RemoveBGRegistrationWidget registration;
    registration.SetCredits(3);
    EXPECT_EQ(registration.CreditsLabel()->text(), Amount("#CreditsToRemoveBG", "3.00"));
}

TEST_F(HologramPages, EveryButtonOnlyReportsItsClick)
{
    RemoveBGMainWidget page;
    QSignalSpy use(&page, &RemoveBGMainWidget::SignalUseServiceClicked);
    QSignalSpy update(&page, &RemoveBGMainWidget::SignalUpdateApiKeyClicked);
    QSignalSpy reset(&page, &RemoveBGMainWidget::SignalResetAccountClicked);
    QSignalSpy about(&page, &RemoveBGMainWidget::SignalAboutRemoveBGClicked);
    const std::pair<QPushButton*, QSignalSpy*> buttons[] = {
        {page.UseServiceButton(), &use}, {page.UpdateButton(), &update}, {page.ResetButton(), &reset},
        {page.AboutButton(), &about}};
    for (const auto& [button, spy] : buttons) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(spy->count(), 1) << button->objectName().toStdString();
    }
    EXPECT_EQ(use.count() + update.count() + reset.count() + about.count(), 4);

    RemoveBGRegistrationWidget registration;
    QSignalSpy create(&registration, &RemoveBGRegistrationWidget::CreateAccountClicked);
    QSignalSpy submit(&registration, &RemoveBGRegistrationWidget::APIKeySubmitClicked);
    QTest::mouseClick(registration.CreateAccountButton(), Qt::LeftButton);
    QTest::mouseClick(registration.SubmitButton(), Qt::LeftButton);
    EXPECT_EQ(create.count(), 1);
    EXPECT_EQ(submit.count(), 1);
}

TEST_F(HologramPages, TheApiKeyIsShownAsBulletsOnBothPages)
{
    RemoveBGMainWidget page;
    RemoveBGRegistrationWidget registration;
    const QString key = QStringLiteral("k3y-AbC-123");
    page.SetApiKey(key);
    registration.SetApiKey(key);
    for (QLineEdit* field : {page.ApiKeyField(), registration.ApiKeyField()}) {
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(field->displayText().contains(QStringLiteral("AbC")));
        EXPECT_TRUE(field->inputMethodHints() & Qt::ImhSensitiveData);
    }
    EXPECT_EQ(page.GetApiKey(), key);
    EXPECT_EQ(registration.GetApiKey(), key);
}

TEST_F(HologramPages, TheStepsLinkToTheServicePages)
{
    RemoveBGRegistrationWidget registration;
    QLabel* step1 = registration.StepLabel(1);
    ASSERT_TRUE(TranslatorMessage::Tr(QStringLiteral("#CreateRemoveBGAccount")).contains(QStringLiteral("%2")));
    EXPECT_TRUE(step1->text().contains(QStringLiteral("href=\"\""))) << step1->text().toStdString();
    EXPECT_TRUE(step1->text().contains(QStringLiteral("color: #191919")));
    EXPECT_TRUE(step1->openExternalLinks());

    registration.SetCreateAccountLink(QStringLiteral("https://bg.example/signup?from=studio&lang=en"));
    EXPECT_TRUE(step1->text().contains(QStringLiteral("href=\"https://bg.example/signup?from=studio&amp;lang=en\"")));
    registration.SetCreateAccountLink(QStringLiteral("https://bg.example/join"));
    EXPECT_TRUE(step1->text().contains(QStringLiteral("href=\"https://bg.example/join\"")));
    EXPECT_FALSE(step1->text().contains(QStringLiteral("signup")));

    // A link cannot add markup of its own to the step.
    registration.SetDashboardLink(QStringLiteral("https://bg.example/\" onmouseover=\"x\"><b>bold</b>"));
    const QString step2 = registration.StepLabel(2)->text();
    EXPECT_FALSE(step2.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(step2.contains(QStringLiteral("&quot; onmouseover=&quot;x&quot;&gt;")));
    EXPECT_EQ(registration.StepLabel(3)->text(), TranslatorMessage::Tr(QStringLiteral("#InsertAPIKey")));
}

TEST_F(HologramPages, ANewStepsHeaderShowsTheFirstStepActive)
{
    HologramStepsWidget header;
    ProcessStepWidget* first = header.GetFirstStep();
    ProcessStepWidget* second = header.GetSecondStep();
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(first->CaptionLabel()->text(), QCoreApplication::translate("HologramStepsWidget", "Step 1"));
    EXPECT_EQ(second->NoteLabel()->text(), QCoreApplication::translate("HologramStepsWidget", "Create hologram"));
    ASSERT_FALSE(first->ActivePixmap().isNull());
    ASSERT_FALSE(second->InactivePixmap().isNull());
    EXPECT_EQ(first->IconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), first->ActivePixmap().cacheKey());
    EXPECT_EQ(second->IconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), second->InactivePixmap().cacheKey());
    // The inactive picture is the grey circle, the active one black.
    const QImage grey = second->InactivePixmap().toImage();
    const QImage black = second->ActivePixmap().toImage();
    const QPoint insideCircle(grey.width() * 4 / 28, grey.height() / 2);
    EXPECT_EQ(grey.pixelColor(insideCircle), QColor(198, 198, 198));
    EXPECT_EQ(black.pixelColor(insideCircle), QColor(0, 0, 0));

    QProgressBar* line = header.GetProgressLine();
    EXPECT_EQ(line->value(), 44);
    EXPECT_EQ(line->minimum(), 0);
    EXPECT_EQ(line->maximum(), 100);
    EXPECT_EQ(line->maximumHeight(), 4);
    EXPECT_FALSE(line->isTextVisible());

    // A screen moves the wizard on through the getters.
    second->SetActive(true);
    EXPECT_EQ(second->IconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), second->ActivePixmap().cacheKey());
}

TEST(HologramPagesScreenshot, BothBackgroundRemovalPagesOnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("HologramPagesOnX.*")));
}

QImage ShootFromScreen(QWidget& widget)
{
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    return velmoratest::GrabWidgetFromScreen(widget);
}

TEST(HologramPagesOnX, ShowsBothPages)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of HologramPagesScreenshot.BothBackgroundRemovalPagesOnAnXServer";
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR);

    QWidget mainPage;
    auto* header = new HologramStepsWidget(&mainPage);
    header->GetProgressLine()->setValue(50);
    auto* main = new RemoveBGMainWidget(&mainPage);
    main->SetTotalBalance(41);
    main->SetSubscriptionBalance(40);
    main->SetPayAsYouGoBalance(1);
    main->SetSpendCredits(36);
    main->SetApiKey(QStringLiteral("a-key-that-stays-hidden"));
    header->setGeometry(30, 20, 420, 70);
    main->setGeometry(0, 100, 480, 440);
    mainPage.resize(480, 540);
    const QImage mainShot = ShootFromScreen(mainPage);
    EXPECT_TRUE(velmoratest::SaveScreenshot(mainShot, folder, QStringLiteral("removebg_main.png")));
    // The black use-service button is on the screen.
    const QPoint use = main->UseServiceButton()->mapTo(&mainPage, main->UseServiceButton()->rect().topLeft())
                       + QPoint(4, main->UseServiceButton()->height() / 2);
    EXPECT_LT(QColor(mainShot.pixel(use)).lightness(), 60);

    RemoveBGRegistrationWidget registration;
    registration.SetCreateAccountLink(QStringLiteral("https://bg.example/signup"));
    registration.SetDashboardLink(QStringLiteral("https://bg.example/dashboard"));
    registration.SetCredits(36);
    registration.resize(420, 420);
    const QImage registrationShot = ShootFromScreen(registration);
    EXPECT_TRUE(velmoratest::SaveScreenshot(registrationShot, folder, QStringLiteral("removebg_registration.png")));
    // The light panel of the page.
    EXPECT_EQ(QColor(registrationShot.pixel(5, 5)), QColor(241, 242, 242));
}

} // namespace
