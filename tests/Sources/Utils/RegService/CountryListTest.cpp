#include "Sources/Utils/RegService/CountryList.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The alpha-2 and alpha-3 codes of ISO 3166-1 as Debian's iso-codes lists them.
QSet<QString> DebianCodes()
{
    QFile file(QStringLiteral("/usr/share/iso-codes/json/iso_3166-1.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> codes;
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).object().value("3166-1").toArray())
        codes.insert(entry.toObject().value("alpha_2").toString() + QLatin1Char('/') +
                     entry.toObject().value("alpha_3").toString());
    return codes;
}

QSet<QString> CodesOf(const std::vector<SharedCountryInfo>& countries)
{
    QSet<QString> codes;
    for (const SharedCountryInfo& country : countries)
        codes.insert(country->iso2 + QLatin1Char('/') + country->iso3);
    return codes;
}

void ExpectSortedPlainNames(const std::vector<SharedCountryInfo>& countries)
{
    for (size_t i = 0; i < countries.size(); ++i) {
        const QString& name = countries[i]->name;
        EXPECT_FALSE(name.isEmpty()) << countries[i]->iso3.toStdString();
        for (const QChar c : name) {
            EXPECT_LT(c.unicode(), 128) << name.toStdString();
        }
        if (i > 0) {
            EXPECT_LE(countries[i - 1]->name.toLower(), name.toLower()) << name.toStdString();
        }
    }
}

const char* const kWithheld[] = {"ARE", "BHR", "BRN", "CHN", "EGY", "IDN", "IRN", "IRQ", "JOR",
                                 "KHM", "KWT", "LAO", "LBN", "MMR", "MYS", "OMN", "PHL", "QAT",
                                 "RUS", "SAU", "SGP", "SYR", "THA", "VNM", "YEM"};

// Each list stays itself whichever is asked for first.
TEST(CountryList, BothListsFromTheirResourcesInEitherOrder)
{
    const QSet<QString> debian = DebianCodes();
    ASSERT_EQ(debian.size(), 249) << "iso-codes is installed by scripts/install-deps.sh";

    const std::vector<SharedCountryInfo> printingFirst = CountryList::Instance().GetPrintingCountries();
    const std::vector<SharedCountryInfo> countries = CountryList::Instance().GetCountries();
    const std::vector<SharedCountryInfo> printing = CountryList::Instance().GetPrintingCountries();

    ASSERT_EQ(countries.size(), 249u);
    EXPECT_EQ(CodesOf(countries), debian);
    ExpectSortedPlainNames(countries);

    ASSERT_EQ(printing.size(), 224u);
    EXPECT_EQ(CodesOf(printingFirst), CodesOf(printing));
    ExpectSortedPlainNames(printing);
    QSet<QString> withheld;
    for (const char* code : kWithheld)
        withheld.insert(QString::fromLatin1(code));
    for (const SharedCountryInfo& country : printing)
        EXPECT_FALSE(withheld.contains(country->iso3)) << country->iso3.toStdString();
    EXPECT_EQ(CodesOf(printing).size() + withheld.size(), static_cast<size_t>(debian.size()));

    const SharedCountryInfo germany = CountryList::Instance().Find(QStringLiteral("DEU"));
    ASSERT_TRUE(germany);
    EXPECT_EQ(germany->name, QStringLiteral("Germany"));
    EXPECT_EQ(germany->iso2, QStringLiteral("DE"));
    EXPECT_EQ(CountryList::Instance().Find(QStringLiteral("RUS"))->iso2, QStringLiteral("RU"))
        << "the general list holds every code";
    EXPECT_FALSE(CountryList::Instance().Find(QStringLiteral("XXX")));
    EXPECT_FALSE(CountryList::Instance().Find(QStringLiteral("deu")));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The committed lists are what the generator makes of the installed
// iso-codes; the 3D-print file holds the Canary Islands under Spain's code,
// before Spain, so the list hands out Spain.
TEST(CountryList, TheFilesAreGeneratedFromIsoCodes)
{
    const QString root = QStringLiteral(VELMORA_TEST_DATA_DIR "/../..");
    velmoratest::TempDir dir;
    const QString out = QString::fromStdString(dir.Path());
    QProcess generator;
    generator.start(QStringLiteral("python3"),
                    {root + QStringLiteral("/tools/countries/make_country_lists.py"), out});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    for (const char* name : {"countries.xml", "countriesForPrinting.xml"}) {
        SCOPED_TRACE(name);
        const QByteArray committed = ReadAll(root + QStringLiteral("/Resources/geo/") + QLatin1String(name));
        ASSERT_FALSE(committed.isEmpty());
        EXPECT_EQ(ReadAll(out + QLatin1Char('/') + QLatin1String(name)), committed);
    }

    QFile printingFile(QString::fromLatin1(CountryList::kPrintingCountriesResource));
    ASSERT_TRUE(printingFile.open(QIODevice::ReadOnly));
    const QByteArray printing = printingFile.readAll();
    EXPECT_EQ(printing.count("<country "), 225);
    const int canary = printing.indexOf(R"(<country iso2="IC" iso3="ESP" name="Canary Islands"/>)");
    const int spain = printing.indexOf(R"(<country iso2="ES" iso3="ESP" name="Spain"/>)");
    ASSERT_GE(canary, 0);
    EXPECT_GT(spain, canary);
    int spanish = 0;
    for (const SharedCountryInfo& country : CountryList::Instance().GetPrintingCountries()) {
        if (country->iso3 == QLatin1String("ESP")) {
            ++spanish;
            EXPECT_EQ(country->name, QStringLiteral("Spain"));
        }
    }
    EXPECT_EQ(spanish, 1);
}

TEST(CountryList, LoadReplacesDuplicatesAndSurvivesBadFiles)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("list.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<countries>\n"
               "<country iso2=\"ES\" iso3=\"ESP\" name=\"Spain (old)\"/>\n"
               "<country iso3=\"ZZZ\"/>\n"
               "<country iso2=\"ES\" iso3=\"ESP\" name=\"spain\"/>\n"
               "<country iso2=\"AT\" iso3=\"AUT\" name=\"Austria\"/>\n"
               "</countries>\n<trailing");
    file.close();

    CountryList& list = CountryList::Instance();
    list.Load(path);
    const std::vector<SharedCountryInfo> loaded = list.GetCountries();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_TRUE(loaded[0]->name.isEmpty()) << "a missing attribute reads empty";
    EXPECT_EQ(loaded[1]->name, QStringLiteral("Austria"));
    EXPECT_EQ(loaded[2]->name, QStringLiteral("spain")) << "the later entry replaces the earlier";

    // Nothing opened leaves the table empty, and the next use fills it
    // from the compiled-in list again.
    list.Load(QString::fromStdString(dir.File("missing.xml")));
    EXPECT_EQ(list.GetCountries().size(), 249u);
}

TEST(GenderValues, FixedCodesAndTexts)
{
    const auto& values = GenderValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], std::make_pair(0, QString()));
    EXPECT_EQ(values[1], std::make_pair(1, QStringLiteral("male")));
    EXPECT_EQ(values[2], std::make_pair(2, QStringLiteral("female")));
    EXPECT_EQ(values[3], std::make_pair(3, QStringLiteral("other")));
}

} // namespace
