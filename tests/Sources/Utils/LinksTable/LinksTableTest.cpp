/*
 * Checks that LinksTable reads addresses from a JSON document and returns them both through named
 * getters and by key. One list of accessors pairs each getter with its place in the JSON, and most
 * tests loop over it. The built-in documents are compared with the source file, with each other
 * and with the regional site's host. Small documents in a temporary directory cover wrong types,
 * broken JSON and a missing file. A table built directly has to be loaded with Load before its
 * getters are read.
 */
#include "Sources/Utils/LinksTable/LinksTable.h"

#include "Sources/Utils/RegService/UserInfo.h"

#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using velmoratest::LogRecorder;
using velmoratest::TempDir;

// One address: the JSON object and key that hold it, and the getter that must return the same
// text.
struct Accessor
{
    const char* object;
    const char* key;
    QString (LinksTable::*get)() const;
};

const std::vector<Accessor>& Accessors()
{
    // Built on the first call and then shared. The loops below see only what is listed, so a
    // getter without a row here goes unchecked by them.
    static const std::vector<Accessor> accessors = {
        {"emails", "help", &LinksTable::Help},
        {"emails", "support", &LinksTable::Support},
        {"links", "website", &LinksTable::Website},
        {"links", "alt_website", &LinksTable::AltWebsite},
        {"links", "updates", &LinksTable::Updates},
        {"links", "privacy", &LinksTable::Privacy},
        {"links", "tos", &LinksTable::Tos},
        {"links", "personalDataConsent", &LinksTable::PersonalDataConsent},
        {"links", "cookiePolicy", &LinksTable::CookiePolicy},
        {"links", "newsletter", &LinksTable::Newsletter},
        {"links", "pricing", &LinksTable::Pricing},
        {"links", "security", &LinksTable::Security},
        {"links", "contact", &LinksTable::Contact},
        {"links", "howTo", &LinksTable::HowTo},
        {"links", "arGuide", &LinksTable::ArGuide},
        {"links", "howToEditPNG", &LinksTable::HowToEditPNG},
        {"links", "webplatform", &LinksTable::Webplatform},
        {"links", "mediaFoundationCodecs", &LinksTable::MediaFoundationCodecs},
        {"removebg", "removeBGCreateAccount", &LinksTable::RemoveBGCreateAccount},
        {"removebg", "removeBGDashBoard", &LinksTable::RemoveBGDashBoard},
        {"removebg", "removeBGTos", &LinksTable::RemoveBGTos},
    };
    return accessors;
}

QString ByKey(const LinksTable& table, const Accessor& accessor)
{
    const QString object = QString::fromLatin1(accessor.object);
    const QString key = QString::fromLatin1(accessor.key);
    if (object == QLatin1String("emails"))
        return table.EmailByKey(key);
    if (object == QLatin1String("links"))
        return table.LinkByKey(key);
    // Any object name other than the two above ends here, so a further JSON object needs its own
    // branch.
    return table.RemoveBgByKey(key);
}

QString WriteDocument(const TempDir& dir, const QByteArray& text)
{
    const QString path = QString::fromStdString(dir.File("links.json"));
    QFile file(path);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The file is closed when it goes out of scope, so its contents are complete before the
    // caller loads them.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

TEST(LinksTable, TheRegionalBuildReadsTheRegionalDocumentWithEveryKey)
{
    // The macro is a path set at build time. The document is parsed here independently of
    // LinksTable, to have something to compare it with.
    QFile source(QStringLiteral(LINKS_DOCUMENT_REGIONAL));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(source.readAll()).object();

    LinksTable* table = LinksTable::Instance();
    EXPECT_EQ(table, LinksTable::Instance());
    for (const Accessor& accessor : Accessors()) {
        // No Load call is needed for the shared instance; it comes back already filled.
        const QString value = (table->*accessor.get)();
        EXPECT_FALSE(value.isEmpty()) << accessor.key;
        EXPECT_EQ(value, expected.value(QString::fromLatin1(accessor.object)).toObject().value(QString::fromLatin1(accessor.key)).toString())
            << accessor.key;
        EXPECT_EQ(ByKey(*table, accessor), value) << accessor.key;
    }
    // The world document differs where the regional one has its own pages.
    LinksTable world(QString::fromLatin1(LinksTable::kWorldDocument));
    world.Load();
    EXPECT_NE(world.Privacy(), table->Privacy());
}

TEST(LinksTable, BothDocumentsCarryTheSameKeys)
{
    LinksTable::Instance(); // registers the embedded documents
    for (const char* document : {LinksTable::kRegionalDocument, LinksTable::kWorldDocument}) {
        LinksTable table{QString::fromLatin1(document)};
        table.Load();
        // The documents are compared through the accessor list and not key by key, so a JSON key
        // that has no getter is not noticed.
        for (const Accessor& accessor : Accessors())
            EXPECT_FALSE((table.*accessor.get)().isEmpty()) << document << ' ' << accessor.key;
    }
}

// The regional edition's own pages, the first-launch help among them, are on
// the regional site, where its account and model pages are too.
TEST(LinksTable, TheRegionalPagesAreOnTheRegionalSite)
{
    LinksTable::Instance(); // registers the embedded documents
    LinksTable table{QString::fromLatin1(LinksTable::kRegionalDocument)};
    table.Load();
    const QString site = QUrl(WebSites::BuiltIn().regional).host();
    // QUrl gives an empty host for an address it cannot parse. Without this check, two empty hosts
    // would count as equal below.
    ASSERT_FALSE(site.isEmpty());
    // AltWebsite, Updates and Webplatform are left out, so their hosts are not tied to the
    // regional site.
    for (const QString& page : {table.Website(), table.Privacy(), table.Tos(), table.PersonalDataConsent(),
                                table.CookiePolicy(), table.Newsletter(), table.Pricing(), table.Security(),
                                table.Contact(), table.HowTo(), table.ArGuide(), table.HowToEditPNG(),
                                table.MediaFoundationCodecs()})
        EXPECT_EQ(QUrl(page).host().toStdString(), site.toStdString()) << page.toStdString();
}

TEST(LinksTable, MissingKeysAndNonTextValuesGiveEmptyTexts)
{
    TempDir dir;
    // Three kinds of wrong type: a number for a text, an array for an object, and null. The one
    // valid entry, "help", shows that the rest of the document is still read.
    LinksTable table(WriteDocument(dir, R"({"emails": {"support": 42, "help": "help@velmora.example"},
                                           "links": ["not", "an", "object"],
                                           "removebg": {"removeBGTos": null}})"));
    LogRecorder::Reset();
    table.Load();
    EXPECT_TRUE(LogRecorder::Lines().isEmpty());
    EXPECT_EQ(table.Help(), QStringLiteral("help@velmora.example"));
    EXPECT_TRUE(table.Support().isEmpty());
    EXPECT_TRUE(table.Website().isEmpty());
    EXPECT_TRUE(table.RemoveBGTos().isEmpty());
    // An unknown key gives an empty text, just like a value of the wrong type.
    EXPECT_TRUE(table.EmailByKey(QStringLiteral("nobody")).isEmpty());
}

TEST(LinksTable, AMalformedDocumentGivesEmptyTextsWithoutALogLine)
{
    TempDir dir;
    // The text breaks off inside an object, so parsing fails as a whole and even "help" stays
    // empty.
    LinksTable table(WriteDocument(dir, "{\"emails\": {\"help\": "));
    LogRecorder::Reset();
    table.Load();
    EXPECT_TRUE(LogRecorder::Lines().isEmpty());
    for (const Accessor& accessor : Accessors())
        EXPECT_TRUE((table.*accessor.get)().isEmpty()) << accessor.key;
}

TEST(LinksTable, AMissingDocumentLogsOnceAndEveryAddressIsEmpty)
{
    TempDir dir;
    // Only the path is formed; the file is never created.
    const QString path = QString::fromStdString(dir.File("missing.json"));
    LinksTable table(path);
    LogRecorder::Reset();
    table.Load();
    // The whole list is compared, so a second line would fail too. Unlike broken JSON, a file that
    // cannot be opened is reported, with its path.
    EXPECT_EQ(LogRecorder::Lines(), QStringList(QStringLiteral("Couldn't load orbiquant links file: ") + path));
    for (const Accessor& accessor : Accessors()) {
        EXPECT_TRUE((table.*accessor.get)().isEmpty()) << accessor.key;
        // Lookup by key must work on a table whose load failed, and agree with the getters.
        EXPECT_TRUE(ByKey(table, accessor).isEmpty()) << accessor.key;
    }
}

} // namespace
