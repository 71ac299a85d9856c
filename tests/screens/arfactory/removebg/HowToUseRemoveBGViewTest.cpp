#include "screens/arfactory/removebg/HowToUseRemoveBGView.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Translator/Translator.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for the system browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

class HowToUseRemoveBG : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }
};

// The dialog's result when the step runs inside its modal loop.
int ExecWith(HowToUseRemoveBGView& view, const std::function<void()>& step)
{
    QTimer::singleShot(0, &view, step);
    return view.exec();
}

TEST_F(HowToUseRemoveBG, InfoModeShowsOnlyOk)
{
    HowToUseRemoveBGView view(nullptr, true);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(view.OkButton()->isVisible());
    EXPECT_FALSE(view.AgreeButton()->isVisible());
    EXPECT_FALSE(view.CancelButton()->isVisible());
    EXPECT_FALSE(view.DontShowAgainBox()->isVisible());
    EXPECT_EQ(view.windowTitle(), GetApplicationName());
    EXPECT_EQ(ExecWith(view, [&] { view.OkButton()->click(); }), QDialog::Accepted);
}

TEST_F(HowToUseRemoveBG, ConsentModeAgreesOrCancels)
{
    HowToUseRemoveBGView view(nullptr, false);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.OkButton()->isVisible());
    EXPECT_TRUE(view.AgreeButton()->isVisible());
    EXPECT_TRUE(view.CancelButton()->isVisible());
    EXPECT_TRUE(view.DontShowAgainBox()->isVisible());
    EXPECT_FALSE(view.IsDontShowAgainChecked());

    EXPECT_EQ(ExecWith(view,
                       [&] {
                           view.DontShowAgainBox()->click();
                           view.AgreeButton()->click();
                       }),
              QDialog::Accepted);
    EXPECT_TRUE(view.IsDontShowAgainChecked());
    EXPECT_EQ(ExecWith(view, [&] { view.CancelButton()->click(); }), QDialog::Rejected);
}

TEST_F(HowToUseRemoveBG, EscAndTheCloseButtonReject)
{
    for (const bool info : {true, false}) {
        HowToUseRemoveBGView view(nullptr, info);
        EXPECT_EQ(ExecWith(view, [&] { QTest::keyClick(&view, Qt::Key_Escape); }), QDialog::Rejected);
        EXPECT_EQ(ExecWith(view, [&] { view.close(); }), QDialog::Rejected);
    }
}

TEST_F(HowToUseRemoveBG, TheTextBuildsWithoutALinkAndTheBrowserFollowsTheDocument)
{
    HowToUseRemoveBGView view(nullptr, true);
    const QString plain = view.ManualText()->toPlainText();
    EXPECT_FALSE(plain.isEmpty());
    EXPECT_FALSE(plain.startsWith(QLatin1Char('#')));
    EXPECT_FALSE(view.TitleLabel()->text().startsWith(QLatin1Char('#')));
    EXPECT_EQ(view.ManualText()->minimumSize(), view.ManualText()->document()->size().toSize());

    // Markup in the link stays text of the attribute.
    view.SetTermsLink(QStringLiteral("https://background-removal.example/tos?a=1&b=\"2\"><b>x</b>"));
    EXPECT_EQ(view.ManualText()->toPlainText(), plain);
    EXPECT_EQ(view.ManualText()->minimumSize(), view.ManualText()->document()->size().toSize());
}

// The centre of the first anchor of the browser's text, in viewport
// coordinates; null when there is none.
QPoint FirstAnchor(QTextBrowser* browser)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor())
                continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            return browser->cursorRect(cursor).center();
        }
    return QPoint();
}

TEST_F(HowToUseRemoveBG, TheTermsLinkOpensInTheSystemBrowser)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
    HowToUseRemoveBGView view(nullptr, false);
    view.SetTermsLink(QStringLiteral("https://background-removal.example/tos"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPoint anchor = FirstAnchor(view.ManualText());
    ASSERT_FALSE(anchor.isNull());
    QTest::mouseClick(view.ManualText()->viewport(), Qt::LeftButton, Qt::NoModifier, anchor);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QUrl(QStringLiteral("https://background-removal.example/tos")));
    EXPECT_TRUE(view.isVisible());
}

TEST_F(HowToUseRemoveBG, Screenshots)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR) + "/screenshots";
    QDir().mkpath(folder);
    for (const bool info : {true, false}) {
        HowToUseRemoveBGView view(nullptr, info);
        view.SetTermsLink(QStringLiteral("https://background-removal.example/tos"));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_GE(view.width(), 582);
        EXPECT_TRUE(view.grab().save(folder + (info ? "/removebg_howto_info.png" : "/removebg_howto_consent.png")));
    }
}

} // namespace

#include "HowToUseRemoveBGViewTest.moc"
