/*
 * Checks the messages that carry links, for a model, a mail address and the camera download page,
 * and the clearing of web cookies. Message markup is mostly rendered in a QTextDocument, so the
 * tests compare what can be clicked and what is read, not only the raw string. A scoped translator
 * supplies two known sentences; tests without it see the bare keys. Log lines, settings, the
 * translator and the cookie clearer are shared by the whole process, so tests that count or change
 * them reset them first or put them back.
 */
#include "Sources/Utils/WebLinks/Cookies.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "Sources/Utils/WebLinks/LinkMessages.h"

#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

namespace {

using velmoratest::Answer;
using velmoratest::LogRecorder;
using velmoratest::ScopedAnswerer;

// The two link messages of the catalogue.
class LinkCatalogue : public QTranslator
{
public:
    // The base class calls a translator without loaded data empty; this one answers from code and
    // has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QString key = QString::fromUtf8(source);
        // An empty result passes the lookup on, and when no translator answers, Qt returns the
        // source text, here the key.
        if (qstrcmp(context, "TranslatorMessage") != 0)
            return QString();
        if (key == QLatin1String("#YourModelLink"))
            return QStringLiteral("Your model is ready: %1");
        if (key == QLatin1String("#CantFindCamera"))
            return QStringLiteral("No depth camera found. Install the camera manager: %1");
        // Other keys stay untranslated even with the catalogue installed.
        return QString();
    }
};

// Ties the translator to a scope. The destructor's body runs before the member is destroyed, so
// the application never keeps a pointer to a dead translator.
class ScopedCatalogue
{
public:
    ScopedCatalogue() { QCoreApplication::installTranslator(&m_catalogue); }
    ~ScopedCatalogue() { QCoreApplication::removeTranslator(&m_catalogue); }

private:
    LinkCatalogue m_catalogue;
};

// The links a rich text shows, and its text as the operator reads it.
QStringList AnchorsOf(const QTextDocument& document)
{
    // Holds each address once, in order of first appearance.
    QStringList anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block is split into fragments wherever the character format changes, so one link can
        // span several of them; the check for an address already in the list keeps it from being
        // counted twice.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !anchors.contains(format.anchorHref()))
                anchors << format.anchorHref();
        }
    }
    return anchors;
}

struct Rendered
{
    QStringList anchors;
    QString text;
};

Rendered Render(const QString& markup)
{
    // Parsing decodes entities, so "&lt;b&gt;" in the markup reads "<b>" in the text, while a real
    // tag disappears from it. That difference is how the tests tell shown markup from interpreted
    // markup.
    QTextDocument document;
    document.setHtml(markup);
    return {AnchorsOf(document), document.toPlainText()};
}

const QString kModel = QStringLiteral("https://models.velmora.example/m/42");

TEST(ModelLinkMessage, FillsTheLinkMarkupWithTheTextAsLabel)
{
    // The exact string is compared as well, because a different colour or quoting would give the
    // same anchors and text once rendered.
    EXPECT_EQ(ModelLinkMessageText(kModel, QStringLiteral("Chair")),
              QStringLiteral("<a href='https://models.velmora.example/m/42'><span style=\"color:#000000;\">Chair</a>"));
    const Rendered shown = Render(ModelLinkMessageText(kModel, QStringLiteral("Chair")));
    EXPECT_EQ(shown.anchors, QStringList{kModel});
    EXPECT_EQ(shown.text, QStringLiteral("Chair"));
}

TEST(ModelLinkMessage, AnEmptyTextShowsTheTranslatedLinkSentence)
{
    {
        ScopedCatalogue catalogue;
        // Both places take the address: the sentence "Your model is ready: %1" is filled with the
        // link, and the same link is the href. The single arg call in the expectation replaces
        // both %1.
        EXPECT_EQ(ModelLinkMessageText(kModel, QString()),
                  QStringLiteral("<a href='%1'><span style=\"color:#000000;\">Your model is ready: %1</a>").arg(kModel));
    }
    // Without a catalogue entry the key itself is the label.
    const Rendered shown = Render(ModelLinkMessageText(kModel, QString()));
    EXPECT_EQ(shown.anchors, QStringList{kModel});
    EXPECT_EQ(shown.text, QStringLiteral("#YourModelLink"));
}

// No page is known (a reply named no owner): the message says the model is
// uploaded, without a link to click and without an empty "Your model:".
TEST(ModelLinkMessage, AnEmptyLinkWithoutTextSaysSoWithoutALink)
{
    // The key appears as text because no catalogue is installed in this test.
    const Rendered shown = Render(ModelLinkMessageText(QString(), QString()));
    EXPECT_TRUE(shown.anchors.isEmpty());
    EXPECT_EQ(shown.text, QStringLiteral("#YourModelNoLink"));
    // A text of the caller's own stays, still without a link.
    const Rendered labelled = Render(ModelLinkMessageText(QString(), QStringLiteral("Chair")));
    EXPECT_TRUE(labelled.anchors.isEmpty());
    EXPECT_EQ(labelled.text, QStringLiteral("Chair"));
}

struct MarkupCase
{
    const char* name;
    QString link;
    QString text;
    QStringList anchors;   // what can be clicked
    QStringList shownText; // pieces the operator reads, literally
};

void PrintTo(const MarkupCase& value, std::ostream* out)
{
    *out << value.name;
}

class ModelLinkMarkup : public ::testing::TestWithParam<MarkupCase>
{
};

// A model name or link from the cloud is text: its markup is shown, never
// interpreted, and only an http(s) link can be clicked.
TEST_P(ModelLinkMarkup, ShowsOutsideTextLiterally)
{
    const MarkupCase& c = GetParam();
    // Needed by the row with an empty text, which expects the translated sentence around its link.
    ScopedCatalogue catalogue;
    const Rendered shown = Render(ModelLinkMessageText(c.link, c.text));
    // The whole list is compared, so an additional link smuggled in by a name fails as surely as a
    // missing one; an empty list means nothing may be clickable.
    EXPECT_EQ(shown.anchors, c.anchors);
    for (const QString& piece : c.shownText)
        EXPECT_TRUE(shown.text.contains(piece)) << shown.text.toStdString() << " lacks " << piece.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ModelLinkMarkup, ::testing::Values(
    MarkupCase{"script_in_name", kModel, "<a href=javascript:alert(1)>x</a><b>bold</b>",
               {kModel}, {"<a href=javascript:alert(1)>x</a><b>bold</b>"}},
    // Quotes, angle brackets and blanks of a link are percent-encoded in the
    // href: the attribute stays closed and the browser gets the same page.
    MarkupCase{"quote_in_link", "https://x.example/a'onmouseover='alert(1)", "Chair",
               {"https://x.example/a%27onmouseover=%27alert(1)"}, {"Chair"}},
    MarkupCase{"tag_in_link", "https://x.example/\"><img src=x>", "Chair",
               {"https://x.example/%22%3E%3Cimg%20src=x%3E"}, {"Chair"}},
    MarkupCase{"query_and_percent_two", "https://x.example/a%2Fb%20c?d=1&copy=2", "Chair",
               {"https://x.example/a%2Fb%20c?d=1&copy=2"}, {"Chair"}},
    MarkupCase{"upper_case_scheme", "HTTPS://X.EXAMPLE/M", "Chair", {"https://x.example/M"}, {"Chair"}},
    MarkupCase{"javascript_link", "javascript:alert(1)", "Chair", {}, {"Chair", "javascript:alert(1)"}},
    MarkupCase{"data_link", "data:text/html,<script>alert(1)</script>", "Chair", {},
               {"Chair", "data:text/html,<script>alert(1)</script>"}},
    MarkupCase{"file_link_default_text", "file:///home/op/model.vxm", "", {},
               {"Your model is ready: file:///home/op/model.vxm"}},
    MarkupCase{"no_host", "https:///m/42", "Chair", {}, {"Chair", "https:///m/42"}},
    // Opened with the user's session: in the clear only to this machine.
    MarkupCase{"plain_http_elsewhere", "http://x.example/m/42", "Chair", {}, {"Chair", "http://x.example/m/42"}},
    MarkupCase{"plain_http_loopback", "http://127.0.0.1:8080/m/42", "Chair", {"http://127.0.0.1:8080/m/42"},
               {"Chair"}},
    MarkupCase{"empty_link", "", "Chair", {}, {"Chair"}}));
// clang-format on

TEST(MailLinkMarkup, APlainAddressBecomesALinkAnythingElseText)
{
    struct Case
    {
        const char* address;
        const char* markup;
    };
    const Case cases[] = {
        {"support@velmora.example", "<a href=\"mailto:support@velmora.example\">support@velmora.example</a>"},
        {"a+b@x.org", "<a href=\"mailto:a%2Bb@x.org\">a+b@x.org</a>"},
        {"no-at-sign", "no-at-sign"},
        {"x@y.org\"><script>", "x@y.org&quot;&gt;&lt;script&gt;"},
        {"two words@x.org", "two words@x.org"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(LinkMarkup::MailLink(QString::fromUtf8(c.address)), QString::fromUtf8(c.markup));
    }
}

TEST(WebLink, HttpsAnywhereHttpOnlyToThisMachine)
{
    const struct
    {
        const char* link;
        bool web;
    } cases[] = {{"https://pay.example/approve?t=1", true}, {"http://pay.example/approve?t=1", false},
                 {"http://localhost:5000/a", true},     {"http://127.0.0.1/a", true},
                 {"http://[::1]:80/a", true},            {"http://127.example/a", false},
                 {"http://10.0.0.1/a", false},           {"ftp://127.0.0.1/a", false},
                 {"https:///a", false}};
    for (const auto& c : cases)
        EXPECT_EQ(LinkMarkup::IsWebLink(QString::fromLatin1(c.link)), c.web) << c.link;
}

TEST(ModelLinkMessage, AFileLinkIsShownOnceAsText)
{
    ScopedCatalogue catalogue;
    const Rendered shown = Render(ModelLinkMessageText(QStringLiteral("file:///m.vxm"), QString()));
    // Equality, not contains: the sentence already includes the address, so a second copy after it
    // would fail here.
    EXPECT_EQ(shown.text, QStringLiteral("Your model is ready: file:///m.vxm"));
}

// The box itself: one button, the application's title, the markup shown as
// rich text whose only link is the model's.
TEST(ModelLinkMessage, IsShownInAOneButtonBoxUntilClosed)
{
    QStringList anchors;
    QString shownText;
    // Starts with the value the test refuses, so a callback that never ran cannot pass unnoticed.
    bool cancelVisible = true;
    QString title;
    // The findings are copied into locals and checked after ShowModelLinkMessage returns, so no
    // check depends on the box still existing. The ASSERT_NE inside ends only the callback, not
    // the test.
    ScopedAnswerer answerer(Answer::FirstButton, [&](QWidget* box) {
        const auto* browser = box->findChild<QTextBrowser*>();
        ASSERT_NE(browser, nullptr);
        anchors = AnchorsOf(*browser->document());
        shownText = browser->toPlainText();
        // isVisibleTo asks whether the button would show if the box did, which keeps the result
        // independent of the box's own visibility. The button must exist under this name even when
        // it is hidden, as the result is used without a null check.
        cancelVisible = box->findChild<QWidget*>(QStringLiteral("btnCancel"))->isVisibleTo(box);
        title = box->windowTitle();
    });
    const QString name = QStringLiteral("<a href=\"javascript:alert(1)\">Chair</a>");
    ShowModelLinkMessage(kModel, name);
    // Has to hold before front() is used below.
    ASSERT_EQ(answerer->Seen().size(), 1u);
    EXPECT_EQ(answerer->Seen().front().text, ModelLinkMessageText(kModel, name));
    EXPECT_EQ(anchors, QStringList{kModel});
    // The name is itself a link in HTML; it must be read character for character while the model's
    // page remains the only anchor.
    EXPECT_EQ(shownText, name);
    EXPECT_FALSE(cancelVisible);
    EXPECT_FALSE(title.isEmpty());
}

// Log lines with their flag, from the first use on.
class FlaggedLog
{
public:
    // Returns the lines since the previous call and empties the store. Tests call it once before
    // acting, which starts the recording and drops older lines, and once after, to get only their
    // own.
    static std::vector<std::pair<QString, bool>> Take()
    {
        Register();
        std::lock_guard<std::mutex> lock(Mutex());
        // Reading and emptying happen under one lock, so a line logged meanwhile lands either in
        // this result or in the next, never in neither.
        return std::exchange(Lines(), {});
    }

private:
    static void Register()
    {
        // A function-local static is initialised once even when several threads arrive together,
        // so the listener is added a single time; the comma expression merely gives that call a
        // value to store.
        static const bool registered = (LogHub::AddLogListener(&Record), true);
        (void)registered;
    }
    static void Record(const QString& text, bool error)
    {
        // The listener can be called from reporting threads, as in the test with four of them, so
        // appending needs the same mutex as Take.
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().emplace_back(text, error);
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::pair<QString, bool>>& Lines()
    {
        static std::vector<std::pair<QString, bool>> lines;
        return lines;
    }
};

TEST(CameraNotFound, LogsTheDownloadLinkForTheOperator)
{
    ScopedCatalogue catalogue;
    FlaggedLog::Take();
    ReportCameraNotFound();
    const auto lines = FlaggedLog::Take();
    ASSERT_EQ(lines.size(), 1u);
    const QString page = QString::fromLatin1(kDefaultDcmDownloadPage);
    // Holds only while the settings contain no address of their own; the next test removes its
    // setting at the end for that reason.
    EXPECT_EQ(DcmDownloadPage(), page);
    EXPECT_EQ(lines.front().first,
              QStringLiteral("ERROR: No depth camera found. Install the camera manager: "
                             "<a href=\"%1\"><span style=\"color:#000000;\">%1</a>")
                  .arg(page));
    EXPECT_TRUE(lines.front().second);
    // The log line is also a clickable message: rendered, it has the download page as its only
    // link.
    EXPECT_EQ(Render(CameraNotFoundMessage(page)).anchors, QStringList{page});
}

// The address is a setting; what a settings file gives is escaped, and only
// a web address becomes a link.
TEST(CameraNotFound, TakesTheAddressFromTheSettings)
{
    const QString path = QString::fromLatin1(kDcmDownloadPageSetting);
    SettingsStore* store = SettingsStore::Instance();
    auto useSetting = [&](const char* value) {
        // The value is escaped to form a valid XML attribute and decoded again by the store. A
        // single quote stays as it is, which is fine because the attribute uses double quotes.
        const QByteArray xml = QByteArrayLiteral("<VexaSettings><General><RealSenseDCMDownloadPage string=\"") +
                               QString::fromUtf8(value).toHtmlEscaped().toUtf8() + QByteArrayLiteral("\"/></General></VexaSettings>");
        ASSERT_TRUE(store->DecodeXml(xml));
    };
    ScopedCatalogue catalogue;

    useSetting("https://dcm.example/get?a=1&b='2'");
    EXPECT_EQ(DcmDownloadPage(), QStringLiteral("https://dcm.example/get?a=1&b='2'"));
    // In the markup "&" becomes "&amp;" and each single quote "%27". Rendering, checked next,
    // turns "&amp;" back into "&" but leaves "%27", since percent-encoding belongs to the address
    // itself.
    EXPECT_TRUE(CameraNotFoundMessage(DcmDownloadPage())
                    .contains(QStringLiteral("<a href=\"https://dcm.example/get?a=1&amp;b=%272%27\">")));
    EXPECT_EQ(Render(CameraNotFoundMessage(DcmDownloadPage())).anchors,
              QStringList{QStringLiteral("https://dcm.example/get?a=1&b=%272%27")});

    // Not a web address, so it gives no anchor, and its <b> tags must be readable as text.
    useSetting("file:///opt/<b>dcm</b>.exe");
    const Rendered local = Render(CameraNotFoundMessage(DcmDownloadPage()));
    EXPECT_TRUE(local.anchors.isEmpty());
    EXPECT_TRUE(local.text.endsWith(QStringLiteral("file:///opt/<b>dcm</b>.exe")));

    // An address of blanks counts as none, so the default page is used.
    useSetting("  ");
    EXPECT_EQ(DcmDownloadPage(), QString::fromLatin1(kDefaultDcmDownloadPage));
    // Covers the missing setting and also leaves the shared store without this address for the
    // tests that expect the default.
    ASSERT_TRUE(store->RemoveNode(path));
    EXPECT_EQ(DcmDownloadPage(), QString::fromLatin1(kDefaultDcmDownloadPage));
}

// The device manager reports from its own threads.
TEST(CameraNotFound, MayBeReportedFromAnyThread)
{
    // Also registers the listener before any thread starts.
    FlaggedLog::Take();
    std::vector<std::thread> reporters;
    for (int i = 0; i < 4; ++i)
        reporters.emplace_back([] { ReportCameraNotFound(); });
    // All threads have finished before the lines are taken, so the count of four cannot miss a
    // late one.
    for (std::thread& reporter : reporters)
        reporter.join();
    const auto lines = FlaggedLog::Take();
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        // Every line must equal the first in full, so text mixed from two threads would show.
        EXPECT_EQ(line.first, lines.front().first);
        EXPECT_TRUE(line.first.startsWith(QStringLiteral("ERROR: ")));
        EXPECT_TRUE(line.second);
    }
}

TEST(CameraNotFound, AnUntranslatedKeyIsLoggedAsItIs)
{
    FlaggedLog::Take();
    ReportCameraNotFound();
    const auto lines = FlaggedLog::Take();
    ASSERT_EQ(lines.size(), 1u);
    // The bare key has no place for the address, so the line carries no download link.
    EXPECT_EQ(lines.front().first, QStringLiteral("ERROR: #CantFindCamera"));
    EXPECT_TRUE(lines.front().second);
}

// A plain function cannot capture a counter, so the count lives here and the test sets it to zero
// before installing the function.
int g_clearerCalls = 0;
void CountingClearer()
{
    ++g_clearerCalls;
}

TEST(Cookies, ClearingGoesThroughTheInstalledClearer)
{
    LogRecorder::Reset();
    // Without a clearer the call only logs that nothing was cleared.
    ClearCookies();
    EXPECT_EQ(LogRecorder::Lines(), QStringList{QStringLiteral("Web cookies not cleared: no web engine is installed")});

    g_clearerCalls = 0;
    SetWebCookieClearer(&CountingClearer);
    ClearCookies();
    ClearCookies();
    SetWebCookieClearer(nullptr);
    // Comes after the clearer was withdrawn and must not reach it, so three calls since the
    // installation give a count of two.
    ClearCookies();
    EXPECT_EQ(g_clearerCalls, 2);
}

} // namespace
