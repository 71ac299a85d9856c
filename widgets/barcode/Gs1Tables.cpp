/*
 * Expands two compact literals into the lookup maps the accessors at the end return.
 * BuildIdentifiers numbers the AIs in their listed order and joins each to the data part
 * DataPartsByAi has spread out for it. The maps are function-local statics, so each is built once,
 * on the first call of its accessor, and callers share it by const reference. The initialiser of
 * kTablesBuilt makes those first calls during loading.
 */
#include "widgets/barcode/Gs1Tables.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace gs1 {
namespace {

// Every AI the parser recognises, in the order that gives each its id.
const char* const kIdentifierOrder =
    "00 01 02 10 11 12 13 15 16 17 20 21 22 235 240 241 242 243 250 251 253 254 255 30 "
    "310 311 312 313 314 315 316 320 321 322 323 324 325 326 327 328 329 330 331 332 333 334 335 336 337 "
    "340 341 342 343 344 345 346 347 348 349 350 351 352 353 354 355 356 357 "
    "360 361 362 363 364 365 366 367 368 369 37 390 391 392 393 394 400 401 402 403 "
    "410 411 412 413 414 415 416 417 420 421 422 423 424 425 426 427 "
    "7001 7002 7003 7004 7005 7006 7007 7008 7009 7010 7020 7021 7022 7023 703 7040 "
    "710 711 712 713 714 723 7240 "
    "8001 8002 8003 8004 8005 8006 8007 8008 8009 8010 8011 8012 8013 8017 8018 8019 8020 8026 "
    "8110 8111 8112 8200 90 91 92 93 94 95 96 97 98 99";

// The data part of each AI's pattern. "a-b" spans the AIs a to b of equal
// width.
const std::pair<const char*, const char*> kDataParts[] = {
    {"(\\d{18})", "00 8017 8018"},
    {"(\\d{14})", "01 02 8001"},
    {"(\\d{6})", "11 12 13 15 16 17 7006 8005"},
    {"(\\d{2})", "20"},
    {"(\\d{0,8})", "30 37"},
    {"(\\d{1})(\\d{6})", "310-316 320-337 340-357 360-369"},
    {"(\\d{1})(\\d{0,15})", "390 392"},
    {"(\\d{1})(\\d{3})(\\d{0,15})", "391 393"},
    {"(\\d{1})(\\d{4})", "394"},
    {"(\\d{17})", "402"},
    {"(\\d{13})", "410-417 7001"},
    {"(\\d{3})", "422 424 426"},
    {"(\\d{3})(\\S{0,9})", "421"},
    {"(\\d{3})(\\d{0,12})", "423 425"},
    {"(\\d{1,6})", "242"},
    {"(\\d{13})(\\S{0,17})", "253"},
    {"(\\d{13})(\\S{0,12})", "255"},
    {"(\\d{10})", "7003"},
    {"(\\d{0,4})", "7004"},
    {"(\\d{6,12})", "7007"},
    {"(\\d{14})(\\S{0,16})", "8003"},
    {"(\\d{14})(\\d{2})(\\d{2})", "8006 8026"},
    {"(\\d{8})(\\d{0,4})", "8008"},
    {"(\\d{0,12})", "8011"},
    {"(\\d{0,10})", "8019"},
    {"(\\d{4})", "8111"},
    {"(\\S{0,20})", "10 21 22 243 254 420 7020 7021 7022 710 711 712 713 714 7240 8002 8012"},
    {"(\\S{1,28})", "235"},
    {"(\\S{0,30})", "240 241 250 251 400 401 403 7002 7023 8004 8010 8013 90"},
    {"(\\S{0,3})", "427 7008"},
    {"(\\S{0,12})", "7005"},
    {"(\\S{0,10})", "7009"},
    {"(\\S{0,2})", "7010"},
    {"(\\S{1})(\\d{3})(\\S{0,27})", "703"},
    {"(\\d{1})(\\S{3})", "7040"},
    {"(\\d{1})(\\S{2})(\\S{0,28})", "723"},
    {"(\\S{0,34})", "8007"},
    {"(\\S{0,50})", "8009"},
    {"(\\S{0,25})", "8020"},
    {"(\\S{0,70})", "8110 8112 8200"},
    {"(\\S{0,90})", "91-99"},
};

// Gives each AI named in kDataParts its own entry. A word without a dash is the key exactly as
// written, so "00" keeps both digits. An AI named in two rows would end up with the data part of
// the later one.
std::map<QString, QString> DataPartsByAi()
{
    std::map<QString, QString> parts;
    for (const auto& [dataPart, ais] : kDataParts) {
        for (const QString& word : QString::fromLatin1(ais).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int dash = word.indexOf(QLatin1Char('-'));
            if (dash < 0) {
                parts[word] = QString::fromLatin1(dataPart);
                continue;
            }
            const QString first = word.left(dash);
            const int to = word.mid(dash + 1).toInt();
            // Both ends are included: "310-316" gives the seven keys 310 to 316. Counting in int
            // loses leading zeros, so the key is padded back to the width of the range's first AI.
            for (int ai = first.toInt(); ai <= to; ++ai)
                parts[QString::number(ai).rightJustified(first.size(), QLatin1Char('0'))] =
                    QString::fromLatin1(dataPart);
        }
    }
    return parts;
}

// The id is the AI's place in kIdentifierOrder: "00" gets 1, "01" gets 2, "02" gets 3 and "8006"
// gets 132. The id constants in the header repeat these places, so an AI inserted or moved ahead
// of them shifts the ids and the constants must follow.
std::map<QString, ApplicationIdentifier> BuildIdentifiers()
{
    const std::map<QString, QString> parts = DataPartsByAi();
    std::map<QString, ApplicationIdentifier> table;
    int id = 0;
    for (const QString& ai : QString::fromLatin1(kIdentifierOrder).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto part = parts.find(ai);
        // "01" becomes "01(\d{14})". An AI without a data part would keep just its own digits as
        // the pattern.
        table[ai] = ApplicationIdentifier{++id, ai, ai + (part == parts.end() ? QString() : part->second)};
    }
    return table;
}

// Lengths count the AI itself: "01" is 2 + 14 = 16 and "20" is 2 + 2 = 4. The key is two digits
// even where the AI is longer, so "41" stands for three-digit AIs with 13 digits of data, 3 + 13 =
// 16.
std::map<QString, int> BuildPredefinedLengths()
{
    std::map<QString, int> table{{QStringLiteral("00"), 20}, {QStringLiteral("01"), 16}, {QStringLiteral("02"), 16},
                                 {QStringLiteral("03"), 16}, {QStringLiteral("04"), 18}, {QStringLiteral("20"), 4},
                                 {QStringLiteral("41"), 16}};
    for (int prefix = 11; prefix <= 19; ++prefix)
        table[QString::number(prefix)] = 8;
    // The three-digit AI, one more digit and six digits of data: 3 + 1 + 6 = 10.
    for (int prefix = 31; prefix <= 36; ++prefix)
        table[QString::number(prefix)] = 10;
    return table;
}

// Gives 0 for an empty list.
int LongestKey(const QStringList& keys)
{
    int longest = 0;
    for (const QString& key : keys)
        longest = std::max(longest, int(key.size()));
    return longest;
}

template <typename Map>
QStringList KeysOf(const Map& map)
{
    QStringList keys;
    for (const auto& entry : map)
        keys << entry.first;
    return keys;
}

// Built while the program loads, before any scanner can parse.
[[maybe_unused]] const bool kTablesBuilt = [] {
    // The returned references are dropped, as the calls matter only for building the maps. The two
    // longest-key values are not touched here and are worked out on their first use.
    Gs1SymbologyIdentifierTable();
    Gs1PredefinedLengthTable();
    Gs1ApplicationIdentifierTable();
    return true;
}();

} // namespace

const std::map<QString, int>& Gs1SymbologyIdentifierTable()
{
    static const std::map<QString, int> table{{QStringLiteral("]C1"), 0},
                                              {QStringLiteral("]e0"), 0},
                                              {QStringLiteral("]d2"), 0},
                                              {QStringLiteral("]Q3"), 0},
                                              {QStringLiteral("]J1"), 0}};
    return table;
}

const std::map<QString, int>& Gs1PredefinedLengthTable()
{
    static const std::map<QString, int> table = BuildPredefinedLengths();
    return table;
}

const std::map<QString, ApplicationIdentifier>& Gs1ApplicationIdentifierTable()
{
    static const std::map<QString, ApplicationIdentifier> table = BuildIdentifiers();
    return table;
}

int LongestSymbologyIdentifier()
{
    // Computed once and kept, 3 for keys such as "]C1". The language guards the initialisation of
    // a local static, so the first call may come from any thread.
    static const int longest = LongestKey(KeysOf(Gs1SymbologyIdentifierTable()));
    return longest;
}

int LongestApplicationIdentifier()
{
    // Gives 4, the width of AIs such as "8006".
    static const int longest = LongestKey(KeysOf(Gs1ApplicationIdentifierTable()));
    return longest;
}

} // namespace gs1
