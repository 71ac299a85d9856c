// Every "#Key" text the program's sources hand to the translator (directly
// or through a message box, a label or a progress line) has a text in each
// catalogue: Russian for the regional edition, English for the world one.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The data folder's macro is a string literal that the compiler joins to "/../..", so the root is
// two folders above it. cleanPath folds the dots as text, which keeps the paths built from it, and
// the relative ones in the reports, short.
const QString kRoot = QDir::cleanPath(QStringLiteral(VELMORA_TEST_DATA_DIR "/../.."));

// One place where a key literal stands in the sources. The same key can be in the list many times,
// once for each literal, so a report can name the file as well as the key.
struct KeyUse
{
    QString key;
    QString context; // empty: whatever context the showing code uses
    QString where;
};

// context -> source -> text, every finished entry of a catalogue.
using Texts = QMap<QString, QMap<QString, QString>>;

// Reads the catalogue in one forward pass. `context` and `source` hold the last values met, so the
// result relies on a message giving its source before its translation, and a context its name
// before its messages. If a source comes twice in one context, the later text wins. `error` is
// written only on failure; texts read before a parse error are still returned, so callers have to
// look at `error` first.
Texts ReadTexts(const QString& path, QString& error)
{
    Texts texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open ") + path;
        return texts;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes belong to the start tag, so they are taken before readElementText
            // moves the reader on to the end tag.
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            // readElementText in its default mode raises an error on a child element. A
            // translation with plural forms inside would therefore end the loop and be reported
            // through `error`, not read as an empty text.
            const QString text = xml.readElementText();
            // A finished entry carries no type attribute; "unfinished", "vanished" and "obsolete"
            // ones do and are left out. A text of blanks alone counts as no translation.
            if (type.isEmpty() && !text.trimmed().isEmpty())
                texts[context][source] = text;
        }
    }
    // atEnd() is also true after an error, so the loop alone can't tell a cut-off file from a
    // complete one. Without this check a broken catalogue would look like a short one.
    if (xml.hasError())
        error = path + QStringLiteral(": ") + xml.errorString();
    return texts;
}

// context -> source -> translated
using Catalogue = QMap<QString, QSet<QString>>;

Catalogue ReadCatalogue(const QString& path, QString& error)
{
    Catalogue catalogue;
    const Texts texts = ReadTexts(path, error);
    // Sets are created by the insertion itself, so a context with no finished text has no entry
    // here at all.
    for (auto context = texts.cbegin(); context != texts.cend(); ++context)
        for (auto entry = context->cbegin(); entry != context->cend(); ++entry)
            catalogue[context.key()].insert(entry.key());
    return catalogue;
}

// The text between quotes from `at` (on the opening quote), escapes read.
QString ReadLiteral(const QString& code, int& at)
{
    QString text;
    // `at` is the caller's own position and ends on the closing quote, so that the caller's ++at
    // steps past it. With no closing quote it ends at code.size(), which also ends the caller's
    // loop.
    for (++at; at < code.size() && code[at] != QLatin1Char('"'); ++at) {
        // The backslash is dropped and the next character taken as it stands: \" gives a quote
        // without ending the literal, and \n gives the letter n. That is enough here, since a key
        // holds neither.
        if (code[at] == QLatin1Char('\\') && at + 1 < code.size())
            ++at;
        text += code[at];
    }
    return text;
}

// A key is '#', a letter, then letters, digits or underscores. Colours overlap with that form, so
// 3, 4, 6 or 8 hex digits after the '#' rule a text out: "#fff" is a colour, and so would be a key
// spelt "#Face".
bool IsKey(const QString& literal)
{
    static const QRegularExpression key(QStringLiteral("^#[A-Za-z][A-Za-z0-9_]*$"));
    static const QRegularExpression colour(QStringLiteral("^#([0-9A-Fa-f]{3,4}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    return key.match(literal).hasMatch() && !colour.match(literal).hasMatch();
}

// The translation context named right before a literal, as in
// TranslatorMessage::Tr(QStringLiteral("#Key")).
QString ContextBefore(const QString& code, int quote)
{
    // The closing $ ties the match to the quote: only blanks and one optional string wrapper may
    // stand between Tr( and the literal. A second argument, or a key passed through a variable,
    // gives no context.
    static const QRegularExpression call(
        QStringLiteral("(Translator[A-Za-z]+)::Tr\\(\\s*(QStringLiteral\\(|QString::fromLatin1\\(|QLatin1String\\()?\\s*$"));
    // Only the 80 characters before the quote are searched, which keeps the regular expression
    // cheap. A quote at 200 gives characters 120 to 199; one at 30 gives the first 30, as the
    // start is held at 0.
    const QString before = code.mid(std::max(0, quote - 80), quote - std::max(0, quote - 80));
    const auto match = call.match(before);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Walks the source once, character by character, and jumps over comments, raw strings and
// character constants. A quote inside one of those would otherwise open a literal and shift the
// pairing of the quotes after it.
void CollectKeys(const QString& path, QList<KeyUse>& uses)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString code = QString::fromUtf8(file.readAll());
    const QString where = QDir(kRoot).relativeFilePath(path);
    // Each branch that jumps leaves `at` on the last character of what it skipped, and the loop's
    // own ++at goes on from there.
    for (int at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        if (c == QLatin1Char('/') && at + 1 < code.size() && code[at + 1] == QLatin1Char('/')) {
            at = code.indexOf(QLatin1Char('\n'), at);
            // indexOf gives -1 when nothing is found. Without the break, ++at would turn that into
            // 0 and the scan would start over without end; the same holds for the other searches
            // below.
            if (at < 0)
                break;
        } else if (c == QLatin1Char('/') && at + 1 < code.size() && code[at + 1] == QLatin1Char('*')) {
            at = code.indexOf(QLatin1String("*/"), at + 2);
            if (at < 0)
                break;
            // Moves from the star to the slash. Left on the star, the next step would read that
            // slash, and a '/' or '*' after it would look like the start of a new comment.
            ++at;
        } else if (c == QLatin1Char('R') && code.midRef(at, 2) == QLatin1String("R\"")) {
            // A raw string holds patterns and markup, no keys: skipped whole.
            const int open = code.indexOf(QLatin1Char('('), at);
            if (open < 0)
                break;
            // The text between the quote and the bracket is the raw string's own delimiter and has
            // to come back at its end. For R"x(ab)x" `open` is 3 and `end` is )x" with 3
            // characters; it is found at 6, and adding 2 puts `at` on the closing quote at 8.
            const QString end = QLatin1Char(')') + code.mid(at + 2, open - at - 2) + QLatin1Char('"');
            at = code.indexOf(end, open);
            if (at < 0)
                break;
            at += end.size() - 1;
        } else if (c == QLatin1Char('\'')) {
            // Starts behind the character itself, so the constant '"' doesn't open a string. After
            // a backslash the search begins one further: in '\'' the quote at offset 2 is the
            // value and the one at offset 3 closes it.
            at = code.indexOf(QLatin1Char('\''), at + (code.midRef(at + 1, 1) == QLatin1String("\\") ? 3 : 2));
            if (at < 0)
                break;
        } else if (c == QLatin1Char('"')) {
            // ReadLiteral moves `at` to the end of the literal, while ContextBefore needs the
            // opening quote, so that place is kept first.
            const int quote = at;
            const QString literal = ReadLiteral(code, at);
            if (IsKey(literal))
                uses.append({literal, ContextBefore(code, quote), where});
        }
    }
}

QList<KeyUse> ProgramKeys()
{
    QList<KeyUse> uses;
    // The folders come from the build as one comma-separated text, relative to the root, and are
    // searched with their subfolders.
    for (const QString& folder : QStringLiteral(VELMORA_SOURCE_ROOTS).split(QLatin1Char(','))) {
        QDirIterator files(kRoot + QLatin1Char('/') + folder, {"*.cpp", "*.h"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            CollectKeys(files.next(), uses);
    }
    return uses;
}

} // namespace

TEST(CatalogueKeys, EveryKeyTheProgramShowsHasATextInEachCatalogue)
{
    const QList<KeyUse> uses = ProgramKeys();
    // The scan itself works: keys of several kinds are found.
    QSet<QString> found;
    for (const KeyUse& use : uses)
        found.insert(use.key);
    // An empty scan would leave nothing to be missing, and the loop below would pass without
    // checking anything. These keys must be found first, or the test stops here.
    for (const char* known : {"#AppAlreadyRunning", "#NewVersionIsAvailable", "#PleaseWait", "#CantAccessPath",
                              "#OrbSessionNotEnoughMemoryForAllocation", "#AlignModeTip"})
        ASSERT_TRUE(found.contains(QString::fromLatin1(known))) << known;

    for (const char* name : {"ru.ts", "en.ts"}) {
        const QString path = kRoot + QStringLiteral("/Resources/translations/") + QString::fromLatin1(name);
        QString error;
        const Catalogue catalogue = ReadCatalogue(path, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        QStringList missing;
        for (const KeyUse& use : uses) {
            bool translated = false;
            if (!use.context.isEmpty()) {
                // value() gives an empty set for a context the catalogue doesn't have, so an
                // unknown context counts as missing.
                translated = catalogue.value(use.context).contains(use.key);
            } else {
                // With no context named beside the literal, a text in any context is accepted,
                // because the scan can't tell which one will be used.
                for (const QSet<QString>& sources : catalogue)
                    translated = translated || sources.contains(use.key);
            }
            if (!translated)
                missing << use.key + QStringLiteral(" (") + (use.context.isEmpty() ? QString() : use.context + QStringLiteral(", "))
                               + use.where + QLatin1Char(')');
        }
        // A key used several times in one file under the same context gives the same line again;
        // one is enough in the report.
        missing.removeDuplicates();
        EXPECT_TRUE(missing.isEmpty()) << name << " lacks:\n  " << missing.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(CatalogueKeys, CommentsColoursAndRawStringsAreNoKeys)
{
    EXPECT_TRUE(IsKey(QStringLiteral("#AppAlreadyRunning")));
    EXPECT_TRUE(IsKey(QStringLiteral("#error_initialize_opencl")));
    // The first three are colours of 6, 3 and 8 hex digits. "# " and "#" have no letter after the
    // sign, "#1abc" starts with a digit, and "plain" has no sign.
    for (const char* text : {"#FFFFFF", "#fff", "#80FF0000", "# ", "#", "#1abc", "plain"})
        EXPECT_FALSE(IsKey(QString::fromLatin1(text))) << text;
}

namespace {

// One character from the block U+0400 to U+04FF is enough, so a single Cyrillic letter inside an
// otherwise Latin word is found too.
bool HasCyrillic(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
}

} // namespace

// Each catalogue speaks its edition's language and spells its words one
// way: the English one has no Cyrillic text and says "OK" wherever a form
// says "Ok"; the Russian one says "ОК" (Cyrillic) for every OK, "Артикул"
// for SKU and "эл. почта" for e-mail, as the rest of the edition does; and
// every key the Russian catalogue translates in a context the English one
// translates there too, so the world edition shows no raw key.
TEST(CatalogueKeys, EachCatalogueSpeaksItsEditionsLanguageAndSpellsItsWordsOneWay)
{
    QString error;
    const QString folder = kRoot + QStringLiteral("/Resources/translations/");
    const Texts russian = ReadTexts(folder + QStringLiteral("ru.ts"), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const Texts english = ReadTexts(folder + QStringLiteral("en.ts"), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // size() counts contexts, not texts. The loops below find no faults in an empty catalogue, so
    // a nearly empty one has to stop the test here.
    ASSERT_GT(russian.size(), 50);
    ASSERT_GT(english.size(), 50);

    // Written in Latin letters and anchored at both ends: it matches "OK", "Ok" and "ok" as a
    // whole text, not a sentence that contains the word, and not the Cyrillic look-alikes.
    static const QRegularExpression ok(QStringLiteral("^ok$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression key(QStringLiteral("^#[A-Za-z][A-Za-z0-9_]*$"));
    // Whole words in any case: "SKU", "email" and "e-mail" match, "SKUs" doesn't.
    static const QRegularExpression englishTerm(QStringLiteral("\\bSKU\\b|\\be-?mail\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    for (auto context = russian.cbegin(); context != russian.cend(); ++context) {
        for (auto entry = context->cbegin(); entry != context->cend(); ++entry) {
            const QString where = context.key() + QStringLiteral(" / ") + entry.key() + QStringLiteral(": ");
            const QString text = entry.value();
            // The wanted text is two Cyrillic capitals that look the same as the Latin ones.
            // Retyping this literal on a Latin keyboard would turn the check round without any
            // visible change.
            if (ok.match(entry.key()).hasMatch() && text != QString::fromUtf8("ОК"))
                faults << QStringLiteral("ru ") + where + text;
            // Covers texts whose source isn't OK. The pattern finds the Latin spellings, the two
            // comparisons the Cyrillic ones in the wrong case, so only the Cyrillic capitals pass.
            if (ok.match(text).hasMatch() || text == QString::fromUtf8("Ок") || text == QString::fromUtf8("ок"))
                faults << QStringLiteral("ru ") + where + text;
            if (englishTerm.match(text).hasMatch())
                faults << QStringLiteral("ru ") + where + text;
            // Only '#' keys and the OK sources need an English entry in the same context. Other
            // sources may be in the Russian catalogue alone.
            if ((key.match(entry.key()).hasMatch() || ok.match(entry.key()).hasMatch()) &&
                !english.value(context.key()).contains(entry.key()))
                faults << QStringLiteral("en lacks ") + where;
        }
    }
    for (auto context = english.cbegin(); context != english.cend(); ++context) {
        for (auto entry = context->cbegin(); entry != context->cend(); ++entry) {
            const QString where = context.key() + QStringLiteral(" / ") + entry.key() + QStringLiteral(": ");
            if (HasCyrillic(entry.value()))
                faults << QStringLiteral("en ") + where + entry.value();
            // The English text must be exactly the two Latin capitals; "Ok" is a fault even where
            // the source itself is spelt that way.
            if (ok.match(entry.key()).hasMatch() && entry.value() != QLatin1String("OK"))
                faults << QStringLiteral("en ") + where + entry.value();
        }
    }
    // Faults from both loops are gathered and reported together, so one run shows the whole list.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}
