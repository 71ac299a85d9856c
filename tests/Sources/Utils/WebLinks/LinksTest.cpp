/*
 * Runs the link functions against a recorder in place of the desktop, so a test sees which URLs
 * would be opened. A ScopedUrlRecorder must exist before the call under test, and Urls() is read
 * afterwards. Page addresses are compared with the entries of LinksTable, mail addresses with
 * fixed encoded texts.
 */
#include "Sources/Utils/WebLinks/Links.h"

#include "tests/Sources/Utils/WebLinks/UrlRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include "Sources/Utils/LinksTable/LinksTable.h"

#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace {

using velmoratest::ScopedUrlRecorder;
using velmoratest::TempDir;

struct PageCase
{
    const char* key;
    void (*open)();
    // A member pointer, called on the table when the test runs, so the addresses themselves are
    // not repeated in the cases.
    QString (LinksTable::*expected)() const;
};

// GoogleTest picks this overload by argument lookup and names a failing case by its key.
void PrintTo(const PageCase& value, std::ostream* out)
{
    *out << value.key;
}

class LinksPages : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(LinksPages, OpenTheirEntryOfTheLinksTable)
{
    const PageCase& c = GetParam();
    const QString address = (LinksTable::Instance()->*c.expected)();
    // Stops here with the address in the message if the entry is empty or not https, before
    // anything is opened.
    ASSERT_TRUE(address.startsWith(QLatin1String("https://"))) << address.toStdString();
    ScopedUrlRecorder desktop;
    c.open();
    // Must be an ASSERT: front() below is not allowed on an empty list.
    ASSERT_EQ(desktop.Urls().size(), 1);
    EXPECT_EQ(desktop.Urls().front(), QUrl(address));
    // The line above compares parsed URLs; this one shows that parsing also leaves the text of the
    // address unchanged.
    EXPECT_EQ(desktop.Urls().front().toString(), address);
}

INSTANTIATE_TEST_SUITE_P(Pages, LinksPages,
                         ::testing::Values(PageCase{"contact", &Links::OpenContactPage, &LinksTable::Contact},
                                           PageCase{"pricing", &Links::OpenPricingPage, &LinksTable::Pricing},
                                           PageCase{"security", &Links::OpenSecurityPage, &LinksTable::Security}));

TEST(Links, AMissingOrEmptyEntryOpensNothing)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("links.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three kinds of entry: "contact" is present but empty, "pricing" has a blank on both sides,
    // and "security" is absent.
    file.write(R"({"links": {"contact": "", "pricing": " https://velmora.example/pricing "}})");
    // Closing flushes the buffered text, which has to be on disk before Load() reads the file by
    // its path.
    file.close();
    LinksTable table(path);
    table.Load();

    ScopedUrlRecorder desktop;
    Links::OpenTablePage(table, QStringLiteral("contact"));
    Links::OpenTablePage(table, QStringLiteral("security"));
    EXPECT_TRUE(desktop.Urls().isEmpty());
    // Addresses are parsed tolerantly: blanks around them do not matter.
    Links::OpenTablePage(table, QStringLiteral("pricing"));
    ASSERT_EQ(desktop.Urls().size(), 1);
    EXPECT_EQ(desktop.Urls().front(), QUrl(QStringLiteral("https://velmora.example/pricing")));
}

TEST(Links, TheOpenerAnswersForTheDesktop)
{
    const QUrl page(QStringLiteral("https://velmora.example/"));
    {
        // The block ends this recorder before the next one is installed: the destructor clears the
        // opener and does not bring back an earlier one.
        ScopedUrlRecorder refusing(false);
        EXPECT_FALSE(Links::OpenUrl(page));
    }
    ScopedUrlRecorder desktop(true);
    EXPECT_TRUE(Links::OpenUrl(page));
    EXPECT_EQ(desktop.Urls(), QList<QUrl>{page});
}

// The address is one "to" value however it is written: "&", "?", "#", "+",
// "%" and line breaks are encoded, so they can neither add fields (subject,
// bcc) nor a fragment, and the mail program decodes the address unchanged.
TEST(Links, MailAddressesAreEncodedIntoOneRecipient)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("support@velmora.example"), QStringLiteral("mailto:?to=support@velmora.example")},
        {QString(), QStringLiteral("mailto:?to=")},
        {QStringLiteral("a@b.example&subject=Hi&bcc=evil@x.example"),
         QStringLiteral("mailto:?to=a@b.example%26subject%3DHi%26bcc%3Devil@x.example")},
        {QStringLiteral("a@b.example\r\nBcc: evil@x.example"),
         QStringLiteral("mailto:?to=a@b.example%0D%0ABcc%3A%20evil@x.example")},
        {QStringLiteral("x y+z%41#frag?q=1"), QStringLiteral("mailto:?to=x%20y%2Bz%2541%23frag%3Fq%3D1")},
        {QStringLiteral("иван@пример.рф"),
         QStringLiteral("mailto:?to=%D0%B8%D0%B2%D0%B0%D0%BD@%D0%BF%D1%80%D0%B8%D0%BC%D0%B5%D1%80.%D1%80%D1%84")},
    };
    // Each input must also survive the way back. "%41" is written as "%2541", so it decodes to
    // "%41" again and not to "A".
    for (const auto& [address, expected] : cases) {
        const QUrl url = Links::MailToUrl(address);
        EXPECT_TRUE(url.isValid()) << address.toStdString();
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), expected);
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_TRUE(url.path().isEmpty());
        EXPECT_FALSE(url.hasFragment());
        const QUrlQuery query(url);
        // The query is split at literal "&" and "=" before decoding, so an encoded "%26" stays
        // inside the value and one item is left.
        const auto items = query.queryItems(QUrl::FullyDecoded);
        ASSERT_EQ(items.size(), 1) << address.toStdString();
        EXPECT_EQ(items.front().first, QStringLiteral("to"));
        EXPECT_EQ(items.front().second, address);
    }
}

TEST(Links, WriteMailToHandsTheMailUrlToTheDesktop)
{
    ScopedUrlRecorder desktop;
    Links::WriteMailTo(LinksTable::Instance()->Support());
    // A null address still opens a mail URL with an empty recipient, whereas an empty page entry
    // opens nothing.
    Links::WriteMailTo(QString());
    ASSERT_EQ(desktop.Urls().size(), 2);
    // The support address is appended unencoded, so this holds while it consists of characters
    // that the encoding leaves alone, such as "@" and ".".
    EXPECT_EQ(desktop.Urls()[0].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:?to=") + LinksTable::Instance()->Support());
    EXPECT_EQ(desktop.Urls()[1].toString(QUrl::FullyEncoded), QStringLiteral("mailto:?to="));
}

} // namespace
