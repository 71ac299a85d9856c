// The two-document consent dialog run modally with its real buttons: the
// documents it walks through, how it ends, and its untranslated titles.
#include "screens/account/VexaPrivacyPolicy.h"
#include "Sources/Utils/Translator/Translator.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Names which of the dialog's two buttons is clicked; a list of these scripts a whole visit.
enum Press { Accept, Decline };

struct Walk {
    // Starts at -1, which is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a run
    // that never finished can't pass for either.
    int result = -1;
    QStringList titles; // the title before every press
};

Walk PressInTurn(const std::vector<Press>& presses, const QString& shot = QString())
{
    VexaPrivacyPolicy dialog;
    Walk run;
    // Queued before Exec blocks, so it fires inside the modal loop. Capturing by reference is
    // sound because the locals outlive Exec.
    QTimer::singleShot(0, &dialog, [&] {
        if (!shot.isEmpty()) {
            const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
            QDir().mkpath(folder);
            EXPECT_TRUE(dialog.grab().toImage().save(folder + QLatin1Char('/') + shot));
        }
        for (Press press : presses) {
            // Read before the click, since the click may already switch the document.
            run.titles << dialog.TitleLabel()->text();
            EXPECT_FALSE(dialog.Browser()->toPlainText().isEmpty());
            (press == Accept ? dialog.AcceptButton() : dialog.DontAcceptButton())->click();
        }
        // When the presses run out with the dialog still open, closing it lets Exec return;
        // otherwise the test would hang.
        if (dialog.isVisible())
            dialog.close();
    });
    run.result = dialog.Exec();
    return run;
}

const QString kPrivacy = QStringLiteral("Privacy Policy");
const QString kTerms = QStringLiteral("Terms of Service");

} // namespace

TEST(VexaPrivacyPolicy, AcceptsOnlyAfterBothDocumentsAndDecliningTheTermsGoesBack)
{
    const Walk run = PressInTurn({Accept, Decline, Accept, Accept}, QStringLiteral("privacy_policy.png"));
    EXPECT_EQ(run.result, QDialog::Accepted);
    // Accept leads to the terms, Decline there leads back to the privacy policy, and two more
    // accepts finish: four presses, four titles.
    EXPECT_EQ(run.titles, (QStringList{kPrivacy, kTerms, kPrivacy, kTerms}));
}

TEST(VexaPrivacyPolicy, DecliningAtOnceRejectsWithoutTheTerms)
{
    const Walk run = PressInTurn({Decline});
    EXPECT_EQ(run.result, QDialog::Rejected);
    EXPECT_EQ(run.titles, QStringList{kPrivacy});
}

TEST(VexaPrivacyPolicy, ClosingTheTermsRejects)
{
    // The only press opens the terms, so the close in PressInTurn is what ends the dialog.
    EXPECT_EQ(PressInTurn({Accept}).result, QDialog::Rejected);
}

TEST(VexaPrivacyPolicy, TitlesStayEnglishInRussian)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    VexaPrivacyPolicy dialog;
    dialog.ShowDocument(VexaPrivacyPolicy::TermsOfService);
    EXPECT_EQ(dialog.TitleLabel()->text(), kTerms);
    // Proves the language switch took effect; without it the English title above would show
    // nothing.
    EXPECT_NE(dialog.AcceptButton()->text(), QStringLiteral("I accept")) << "the buttons are translated";
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    dialog.resize(726, 500);
    EXPECT_TRUE(dialog.grab().toImage().save(folder + QStringLiteral("/terms_of_service_ru.png")));
}
