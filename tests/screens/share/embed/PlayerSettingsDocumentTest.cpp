/*
 * Feeds the settings document with cloud replies and checks what it reads, changes and writes out.
 * Parse takes the reply's text, the typed getters and setters work on the parameters which that
 * reply named, and GenerateCode fills the current values into the reply's code template. Refusals
 * show as a false result, and after Parse the reason is in Error. The table cases that parse use a
 * fresh document for each row, so nothing carries over. The last test has xmllint read the
 * generated code back.
 */
#include "screens/share/embed/PlayerSettingsDocument.h"
#include "tests/screens/share/embed/EmbedReplies.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using embedtest::Reply;
using nlohmann::json;

namespace {

// Wraps plain values in the shape a reply uses: width "640" becomes an object whose "default" is
// "640". Starting from json::object() matters for empty input, since a json made without a value
// is null and not an empty object.
json Params(const json& defaults)
{
    json params = json::object();
    for (const auto& item : defaults.items())
        params[item.key()] = {{"default", item.value()}};
    return params;
}

// Returns the text of the exception the JSON library throws, so the expected errors follow the
// library's own wording. With member null only the parsing is tried. The fallback text would not
// match a real error, so a case that stopped throwing makes its test fail.
std::string LibraryMessage(const std::string& text, const char* member)
{
    try {
        json parsed = json::parse(text);
        if (member)
            (void)parsed.at(member);
    } catch (const json::exception& e) {
        return e.what();
    }
    return "no failure";
}

TEST(PlayerSettingsDocument, AcceptsOnlyTheThreeKnownStatuses)
{
    const json params = Params({{"width", "640"}});
    const struct
    {
        json reply;
        bool parses;
        const char* error;
    } cases[] = {
        {Reply("processed", params, "x"), true, ""},
        {Reply("processing", params, "x"), true, ""},
        {Reply("failed", params, "x"), true, ""},
        {Reply("Processed", params, "x"), false, "Server reply status error: Processed"},
        {[&] {
             json r = Reply("pending", params, "x");
             // A refused status is reported with the reply's own error text where it has one. The
             // row above has none and gets the general message; it differs from a known status
             // only in its capital letter, so case counts.
             r["data"]["attributes"]["error"] = "Model is still uploading";
             return r;
         }(),
         false, "Model is still uploading"},
    };
    for (const auto& c : cases) {
        PlayerSettingsDocument document;
        EXPECT_EQ(document.Parse(c.reply.dump()), c.parses) << c.reply.dump();
        EXPECT_EQ(document.Error(), c.error);
        EXPECT_EQ(document.IsValid(), c.parses);
    }
}

TEST(PlayerSettingsDocument, FailuresNameTheirReason)
{
    const std::string noData = R"({"meta": {}})";
    const std::string notJson = R"({"data": )";
    // Nesting this deep is valid JSON, but code that walks it recursively could use up the stack.
    // It is expected to be refused with the plain message, without a library text after it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string wrongType = R"({"data": {"attributes": {"status": 3}}})";
    // The library keeps object members sorted by name, so height is read before the faulty width
    // whatever the order here. The check after the loop relies on that.
    json noDefault = Reply("processed", {{"height", {{"default", "1"}}}, {"width", {{"min", 1}}}}, "x");
    json notObject = Reply("processed", {{"width", 7}}, "x");
    // The longer messages belong to text the library itself fails on, by syntax, a missing member
    // or a wrong type. Params that are empty, an array or null raise nothing there and give the
    // bare message.
    const struct
    {
        std::string text;
        std::string error;
    } cases[] = {
        {noData, "Failed to parse input data: " + LibraryMessage(noData, "data")},
        {notJson, "Failed to parse input data: " + LibraryMessage(notJson, nullptr)},
        {wrongType, "Failed to parse input data: " + [&] {
             // LibraryMessage reaches only one member down, so the type error is provoked here by
             // the full chain of accesses.
             try {
                 (void)json::parse(wrongType).at("data").at("attributes").at("status").get<std::string>();
             } catch (const json::exception& e) {
                 return std::string(e.what());
             }
             return std::string("no failure");
         }()},
        {"", "Failed to parse input data: " + LibraryMessage("", nullptr)},
        {deep, "Failed to parse input data"},
        {Reply("processed", json::object(), "x").dump(), "Failed to parse input data"},
        {Reply("processed", json::array(), "x").dump(), "Failed to parse input data"},
        {Reply("processed", nullptr, "x").dump(), "Failed to parse input data"},
        {noDefault.dump(), "Failed to find width default parameter"},
        {notObject.dump(), "Failed to find width default parameter"},
    };
    for (const auto& c : cases) {
        PlayerSettingsDocument document;
        EXPECT_FALSE(document.Parse(c.text)) << c.text.substr(0, 80);
        EXPECT_EQ(document.Error(), c.error);
    }
    // Members before the faulty one keep their defaults.
    PlayerSettingsDocument document;
    EXPECT_FALSE(document.Parse(noDefault.dump()));
    std::string height;
    EXPECT_TRUE(document.GetString(PlayerSettingKey::Height, height));
    EXPECT_EQ(height, "1");
}

TEST(PlayerSettingsDocument, StoredTurnAroundTimeReplacesItsDefaultOnly)
{
    json withParam = Reply("processed", Params({{"autorotatetime", 10}, {"autorotatedelay", 2}}), "x");
    // Both stored values differ from the defaults, but only the time is taken over: it reads 15
    // instead of 10, while the delay stays at 2 and does not become 9.
    withParam["data"]["attributes"]["playerSettings"] = {{"autorotatetime", 15}, {"autorotatedelay", 9}};
    PlayerSettingsDocument document;
    ASSERT_TRUE(document.Parse(withParam.dump()));
    float value = 0;
    EXPECT_TRUE(document.GetFloat(PlayerSettingKey::AutoRotateTime, value));
    EXPECT_EQ(value, 15.0f);
    EXPECT_TRUE(document.GetFloat(PlayerSettingKey::AutoRotateDelay, value));
    EXPECT_EQ(value, 2.0f);

    json without = Reply("processed", Params({{"width", "1"}}), "x");
    // The params lack autorotatetime here, and a stored value does not add the parameter.
    without["data"]["attributes"]["playerSettings"] = {{"autorotatetime", 15}};
    PlayerSettingsDocument other;
    ASSERT_TRUE(other.Parse(without.dump()));
    EXPECT_FALSE(other.GetFloat(PlayerSettingKey::AutoRotateTime, value));
}

TEST(PlayerSettingsDocument, CodeFillsEachPlaceholderWithItsValueText)
{
    // Each value shows one rule of the filling. Text goes in without quotes, 10.0 keeps its
    // decimal, true is written as a word, and an object becomes JSON with its quotes turned into
    // HTML entities. The height holds a placeholder itself and comes out as 100%, so filled-in
    // text is filled again.
    const json params = Params({{"width", "100%"},
                                {"autorotatetime", 10.0},
                                {"logo", true},
                                {"autorun", 0},
                                {"analytics", {{"id", "a"}}},
                                {"height", "{{ width }}"}});
    // Only the form with blanks inside the braces is a placeholder, and it is filled at each place
    // it occurs. The form without blanks and the unknown name stay in the code as they are.
    const std::string code = "w={{ width }} w2={{ width }} raw={{width}} t={{ autorotatetime }} l={{ logo }} "
                             "r={{ autorun }} a={{ analytics }} h={{ height }} u={{ unknown }}";
    PlayerSettingsDocument document;
    ASSERT_TRUE(document.Parse(Reply("processed", params, code, "<!-- ai -->").dump()));
    EXPECT_EQ(document.GenerateCode(), "<!-- ai -->w=100% w2=100% raw={{width}} t=10.0 l=true r=0 "
                                       "a={&quot;id&quot;:&quot;a&quot;} h=100% u={{ unknown }}");

    EXPECT_TRUE(document.SetInt(PlayerSettingKey::Autorun, 1));
    // 2.3 has no exact float. Widened to double, the nearest one is 2.299999952316284, and that is
    // the text which appears in the code.
    EXPECT_TRUE(document.SetFloat(PlayerSettingKey::AutoRotateTime, 2.3f));
    EXPECT_TRUE(document.SetString(PlayerSettingKey::Width, "640"));
    const std::string changed = document.GenerateCode();
    EXPECT_NE(changed.find("r=1 "), std::string::npos) << changed;
    EXPECT_NE(changed.find("t=2.299999952316284 "), std::string::npos) << changed;
    EXPECT_NE(changed.find("w=640 w2=640 "), std::string::npos) << changed;

    // Only keys the cloud sent can be set.
    EXPECT_FALSE(document.SetString(PlayerSettingKey::StoreUrl, "https://shop.example"));
    EXPECT_FALSE(document.SetInt(PlayerSettingKey::UiPadX, 3));
    EXPECT_EQ(document.GenerateCode(), changed);

    // Without a prefix in the reply, the code starts directly with the template.
    PlayerSettingsDocument plain;
    ASSERT_TRUE(plain.Parse(Reply("processed", params, "w={{ width }}").dump()));
    EXPECT_EQ(plain.GenerateCode(), "w=100%");
}

TEST(PlayerSettingsDocument, TypedAccessConvertsAsItSays)
{
    // Before any Parse there are no parameters, so reading and setting are both refused and the
    // code is empty.
    PlayerSettingsDocument empty;
    int number = 5;
    EXPECT_EQ(empty.GenerateCode(), "");
    EXPECT_FALSE(empty.GetDefaultInt(PlayerSettingKey::Width, number));
    EXPECT_FALSE(empty.GetInt(PlayerSettingKey::Width, number));
    EXPECT_FALSE(empty.SetInt(PlayerSettingKey::Width, 1));

    PlayerSettingsDocument document;
    // Reading as int takes true as 1 and cuts 7.9 to 7, but does not read digits out of the text
    // "640". Reading as text does not turn the number 2 into a string either.
    ASSERT_TRUE(document.Parse(
        Reply("processed", Params({{"autorun", true}, {"uipadx", 7.9}, {"width", "640"}, {"zoomquality", 2}}), "x")
            .dump()));
    EXPECT_TRUE(document.GetInt(PlayerSettingKey::Autorun, number));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(document.GetInt(PlayerSettingKey::UiPadX, number));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(document.GetDefaultInt(PlayerSettingKey::ZoomQuality, number));
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(document.GetInt(PlayerSettingKey::Width, number));
    std::string text;
    EXPECT_FALSE(document.GetString(PlayerSettingKey::ZoomQuality, text));
    EXPECT_TRUE(document.GetString(PlayerSettingKey::Width, text));
    EXPECT_EQ(text, "640");
    // A number cast to the key type that matches no parameter of the reply is refused like an
    // absent key.
    EXPECT_FALSE(document.GetInt(static_cast<PlayerSettingKey>(22), number));
    // A changed value goes back to its default.
    EXPECT_TRUE(document.SetInt(PlayerSettingKey::ZoomQuality, 1));
    EXPECT_TRUE(document.ResetToDefaults());
    EXPECT_TRUE(document.GetInt(PlayerSettingKey::ZoomQuality, number));
    EXPECT_EQ(number, 2);
}

// A reply's number the asked type cannot hold is refused, the value left
// as it was; the edges themselves are taken.
TEST(PlayerSettingsDocument, NumbersBeyondTheTypesRangeAreRefused)
{
    // The int range is judged after the fraction is cut, so 2147483647.9 fits while 2147483648
    // does not. 3e9 is too large for an int but fine as a float. The largest float is about
    // 3.4028e38, which lets 3.4e38 pass and stops 1e39.
    const struct
    {
        const char* number; // as the reply's JSON text
        bool isInt;
        bool isFloat;
        // Not looked at where isInt is false. The lowest int is written as -2147483647 - 1 because
        // 2147483648 alone does not fit an int.
        int asInt;
    } cases[] = {
        {"2147483647", true, true, 2147483647},
        {"-2147483648", true, true, -2147483647 - 1},
        {"2147483648", false, true, 0},
        {"-2147483649", false, true, 0},
        {"18446744073709551615", false, true, 0},
        {"-9223372036854775808", false, true, 0},
        {"2147483647.9", true, true, 2147483647},
        {"3e9", false, true, 0},
        {"-1e300", false, false, 0},
        {"1e39", false, false, 0},
        {"3.4e38", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        PlayerSettingsDocument document;
        json params = Params({{"uipadx", 0}});
        // Parsing the text lets the library pick the storage it would pick for a reply, signed,
        // unsigned or floating, which a C++ number put in directly would fix beforehand.
        params["uipadx"]["default"] = json::parse(c.number);
        ASSERT_TRUE(document.Parse(Reply("processed", params, "x").dump()));
        // No row reads as 5, so finding it afterwards shows that a refused call wrote nothing.
        int number = 5;
        EXPECT_EQ(document.GetInt(PlayerSettingKey::UiPadX, number), c.isInt);
        EXPECT_EQ(number, c.isInt ? c.asInt : 5);
        float value = 5.0f;
        EXPECT_EQ(document.GetFloat(PlayerSettingKey::UiPadX, value), c.isFloat);
        if (!c.isFloat) {
            EXPECT_EQ(value, 5.0f);
        }
    }
}

// The filled iframe read back by an HTML parser gives the typed values,
// whatever characters they hold.
TEST(PlayerSettingsDocument, AnIframeReadsBackTheTypedValues)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
    const std::string code = R"(<iframe width="{{ width }}" height="{{ height }}" )"
                             R"(src="https://cloud.example/player?id=1" data-store='{{ storeurl }}'></iframe>)";
    // Holds an ampersand, both kinds of quotes and angle brackets. It goes into the attribute
    // written with single quotes, where its own single quote would end the value early if it were
    // not escaped.
    const std::string link = R"(https://shop.example/item?a=1&b="2"&c='3'<x>)";
    PlayerSettingsDocument document;
    ASSERT_TRUE(document.Parse(Reply("processed", Params({{"width", "1"}, {"height", "1"}, {"storeurl", ""}}), code).dump()));
    ASSERT_TRUE(document.SetString(PlayerSettingKey::Width, "640"));
    ASSERT_TRUE(document.SetString(PlayerSettingKey::Height, "100%"));
    ASSERT_TRUE(document.SetString(PlayerSettingKey::StoreUrl, link));
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("embed.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString("<html><body>" + document.GenerateCode() + "</body></html>"));
    // Closing flushes the buffered text, which has to be on disk before another process opens the
    // file.
    file.close();
    const struct
    {
        const char* attribute;
        std::string value;
    } cases[] = {{"width", "640"}, {"height", "100%"}, {"data-store", link}, {"src", "https://cloud.example/player?id=1"}};
    for (const auto& c : cases) {
        QProcess process;
        // string() gives the attribute's value with its entities resolved, so it is compared with
        // the typed text and not with the escaped form.
        process.start(xmllint, {QStringLiteral("--html"), QStringLiteral("--xpath"),
                                QStringLiteral("string(//iframe/@%1)").arg(QString::fromLatin1(c.attribute)), path});
        ASSERT_TRUE(process.waitForFinished(60000));
        // xmllint ends what it prints with a line break.
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), c.value + "\n") << c.attribute;
    }
    QProcess count;
    // The template has four attributes. A value that broke out of its quotes could add more of
    // them, which reading the four by name would not show.
    count.start(xmllint, {QStringLiteral("--html"), QStringLiteral("--xpath"), QStringLiteral("count(//iframe/@*)"), path});
    ASSERT_TRUE(count.waitForFinished(60000));
    EXPECT_EQ(count.readAllStandardOutput().toStdString(), "4\n");
}

} // namespace
