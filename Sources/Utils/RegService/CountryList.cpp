/*
 * Reads country lists from XML into maps keyed by iso3 and hands out sorted vectors of shared
 * entries; a fixed table of gender codes stands beside them. The getters and Find fill their table
 * on first need through LoadInto, and the getters then let Sorted build a fresh vector from it.
 * One mutex guards both tables and the print source: the members that use them lock it, while
 * LoadInto and Sorted rely on their caller to hold it.
 */
#include "Sources/Utils/RegService/CountryList.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtGlobal>

#include <algorithm>

// Outside any namespace, as the resource's registration function is.
static void RegisterCountryResources()
{
    Q_INIT_RESOURCE(regservice_geo);
}

namespace {

void InitCountryResources()
{
    // A local static is initialised once even when several threads arrive together, so repeated
    // loads register nothing again.
    static const bool registered = [] {
        RegisterCountryResources();
        return true;
    }();
    (void)registered;
}

} // namespace

const char* const CountryList::kCountriesResource = ":/Revidovuz/geo/countries.xml";
const char* const CountryList::kPrintingCountriesResource = ":/Revidovuz/geo/countriesForPrinting.xml";

CountryList& CountryList::Instance()
{
    static CountryList list;
    return list;
}

void CountryList::LoadInto(Table& table, const QString& path)
{
    // Comes before the open, since a ":/" path is found only in a registered resource.
    InitCountryResources();
    table.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !reader.hasError()) {
        if (!reader.readNextStartElement())
            continue;
        // An element of another name is stepped into, not skipped, so "countries" is also found
        // below a different root.
        if (reader.name() != QLatin1String("countries"))
            continue;
        while (!reader.atEnd() && !reader.hasError()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("countries"))
                break;
            if (token != QXmlStreamReader::StartElement || reader.name() != QLatin1String("country"))
                continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            auto country = std::make_shared<CountryInfo>();
            country->name = attributes.value(QLatin1String("name")).toString();
            country->iso2 = attributes.value(QLatin1String("iso2")).toString();
            country->iso3 = attributes.value(QLatin1String("iso3")).toString();
            // The key is still readable here because std::move is only a cast; the pointer is
            // taken inside the assignment. Entries without an iso3 share the empty key, so the
            // last of them stays.
            table[country->iso3] = std::move(country);
        }
    }
    if (reader.hasError())
        qDebug("Country list %s: %s", qPrintable(path), qPrintable(reader.errorString()));
}

std::vector<SharedCountryInfo> CountryList::Sorted(const Table& table)
{
    std::vector<SharedCountryInfo> countries;
    countries.reserve(table.size());
    for (const auto& entry : table)
        countries.push_back(entry.second);
    // The map yields entries in iso3 order and the sort is stable, so equal names stay ordered by
    // code.
    std::stable_sort(countries.begin(), countries.end(), [](const SharedCountryInfo& a, const SharedCountryInfo& b) {
        return a->name.toLower() < b->name.toLower();
    });
    return countries;
}

void CountryList::Load(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    LoadInto(m_countries, path);
}

std::vector<SharedCountryInfo> CountryList::GetCountries()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty table counts as not loaded: after a Load that read nothing, this call falls back to
    // the compiled-in list.
    if (m_countries.empty())
        LoadInto(m_countries, QLatin1String(kCountriesResource));
    return Sorted(m_countries);
}

std::vector<SharedCountryInfo> CountryList::GetPrintingCountries()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_printing.empty())
        LoadInto(m_printing, m_printingSource.isEmpty() ? QLatin1String(kPrintingCountriesResource) : m_printingSource);
    return Sorted(m_printing);
}

void CountryList::SetPrintingSource(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_printingSource = path;
    // Vectors handed out earlier keep their entries alive through the shared pointers.
    m_printing.clear();
}

SharedCountryInfo CountryList::Find(const QString& iso3)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_countries.empty())
        LoadInto(m_countries, QLatin1String(kCountriesResource));
    // The match is exact, so "usa" does not find "USA".
    const auto found = m_countries.find(iso3);
    return found == m_countries.end() ? nullptr : found->second;
}

const std::vector<std::pair<int, QString>>& GenderValues()
{
    // Each code equals its position in the vector.
    static const std::vector<std::pair<int, QString>> values = {
        {0, QString()}, {1, QStringLiteral("male")}, {2, QStringLiteral("female")}, {3, QStringLiteral("other")}};
    return values;
}
