#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// One country of the account forms' lists (ISO 3166-1).
struct CountryInfo
{
    QString name; // English short name, plain ASCII
    QString iso2;
    QString iso3;
};

using SharedCountryInfo = std::shared_ptr<const CountryInfo>;

// The countries of the account forms, read from the compiled-in lists on
// first use: the general list of the account details, and the shorter list
// of the 3D-print order form. Each getter keeps a table of its own, so
// both lists stay what they are whichever is asked for first. Any thread.
class CountryList
{
public:
    static CountryList& Instance();

    // The general list, sorted by name ignoring case.
    std::vector<SharedCountryInfo> GetCountries();
    // The 3D-print list, sorted by name ignoring case.
    std::vector<SharedCountryInfo> GetPrintingCountries();
    // The country of the general list with this alpha-3 code; empty when
    // the code is not in it.
    SharedCountryInfo Find(const QString& iso3);

    // Reads a list file into the general table, replacing what it held: the
    // root "countries" with one "country" per entry (attributes "iso2",
    // "iso3", "name"); a later entry with the same iso3 replaces an earlier
    // one. A file that cannot be opened leaves the table empty; a damaged
    // one keeps the entries before the damage.
    void Load(const QString& path);

    // The file the 3D-print list is read from: the compiled-in list unless
    // a caller names another (an empty path restores it). The table is
    // emptied, so the next call reads the file.
    void SetPrintingSource(const QString& path);

    static const char* const kCountriesResource;         // ":/Revidovuz/geo/countries.xml"
    static const char* const kPrintingCountriesResource; // ":/Revidovuz/geo/countriesForPrinting.xml"

private:
    CountryList() = default;
    using Table = std::map<QString, SharedCountryInfo>;
    static void LoadInto(Table& table, const QString& path);
    static std::vector<SharedCountryInfo> Sorted(const Table& table);

    std::mutex m_mutex;
    Table m_countries;
    Table m_printing;
    QString m_printingSource;
};

// The gender codes of the registration form and their texts: 0 "" (not
// given), 1 "male", 2 "female", 3 "other".
const std::vector<std::pair<int, QString>>& GenderValues();
