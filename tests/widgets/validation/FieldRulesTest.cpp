/*
 * Checks the form field rules through tables: whether a text is accepted for a type, which length
 * limits a type has, the order in which types are checked, and the keys of their error messages.
 * Most of the work is in kRules, where each row becomes a test of its own that calls
 * CheckFieldText with a fixed current day. The remaining tests cover the helper functions
 * directly.
 */
#include "tests/support/QtPrinters.h"

#include "widgets/validation/FieldRules.h"

#include <QStringList>

#include "Sources/Utils/WebLinks/InputPatterns.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace fieldvalidation;

// The day every age in the table is counted from.
const QDate kToday(2024, 6, 15);

// Builds texts that sit exactly on a length limit or one past it.
QString Repeat(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

// The length limit applies to each tag and not to the whole text: 20 tags of 20 letters pass
// although the joined text has 400 + 19 = 419 characters. A 21st tag or a 21st letter in one tag
// is refused.
QString TagList(int parts, int length)
{
    QStringList list;
    for (int part = 0; part < parts; ++part)
        list << Repeat('t', length);
    return list.join(QLatin1Char(','));
}

// One row of the table. A limit is usually covered by two rows, the last length that passes and
// the first that fails.
struct RuleCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    // Normally a single type bit. An unknown bit, or two types combined, has no rule and is
    // accepted even when the text is empty and required.
    FieldMask type;
    // Whether outer blanks count depends on the type. A user name is trimmed first, so "  ab  "
    // has two characters and is too short for the minimum of 3, while a single blank satisfies a
    // required first name.
    QString text;
    // Affects empty texts. Most types accept one when this is false, but UploadTitle, Url, Json,
    // ProxyAddress, ProxyPort and LoginEmail refuse it even then. The two repeat types accept it
    // even when it is required.
    bool required;
    bool valid;
};

// Prints the row's name in GoogleTest's messages instead of its bytes.
void PrintTo(const RuleCase& value, std::ostream* out)
{
    *out << value.name;
}

class FieldRule : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(FieldRule, DecidesTheText)
{
    const RuleCase& rule = GetParam();
    // The fixed day keeps the birth date rows stable: 2006.6.15 is 18 on that very day and passes,
    // 2006.6.16 is a day short. The text is printed on failure because the row name doesn't show
    // it.
    EXPECT_EQ(CheckFieldText(rule.text, rule.type, rule.required, kToday), rule.valid)
        << "text \"" << rule.text.toStdString() << "\"";
}

// Every rule: empty and required fields, both length limits, patterns, and
// the boundary cases of the decisions (port 65535, an 18th birthday today,
// an upper-case e-mail address).
const RuleCase kRules[] = {
    {"UserNameEmptyOptional", UserName, "", false, true},
    {"UserNameBlanksOptional", UserName, "   ", false, true},
    {"UserNameEmptyRequired", UserName, "", true, false},
    {"UserNameTrimmedTooShort", UserName, "  ab  ", false, false},
    {"UserNameTrimmed", UserName, "  abc  ", false, true},
    {"UserNameCharacters", UserName, "Scan.Lab_9", false, true},
    {"UserNameHyphen", UserName, "scan-lab", false, false},
    {"UserName30", UserName, Repeat('u', 30), false, true},
    {"UserName31", UserName, Repeat('u', 31), false, false},
    {"EmailLength5", EmailLength, "a@b.c", false, false},
    {"EmailLength6Trimmed", EmailLength, "  a@b.cd ", false, true},
    {"EmailLength50", EmailLength, Repeat('e', 46) + "@b.c", false, true},
    {"EmailLength51", EmailLength, Repeat('e', 47) + "@b.c", false, false},
    {"EmailFormatPlain", EmailFormat, "scan.lab+3d@studio-mail.example.org", false, true},
    {"EmailFormatUpperCase", EmailFormat, "Scan.Lab@Example.COM", false, true},
    {"EmailFormatTrimmed", EmailFormat, " user@example.com ", false, true},
    {"EmailFormatNoDot", EmailFormat, "user@example", false, false},
    {"EmailFormatBlank", EmailFormat, "us er@example.com", false, false},
    {"EmailFormatNoAt", EmailFormat, "abc", false, false},
    {"EmailFormatEmptyRequired", EmailFormat, "", true, false},
    {"RepeatEmailAlways", RepeatEmail, "", true, true},
    {"Password7", Password, Repeat('p', 7), false, false},
    {"Password8", Password, Repeat('p', 8), false, true},
    {"Password50", Password, Repeat('p', 50), true, true},
    {"Password51", Password, Repeat('p', 51), false, false},
    {"PasswordEmptyRequired", Password, "", true, false},
    {"FirstNameEmptyOptional", FirstName, "", false, true},
    {"FirstNameEmptyRequired", FirstName, "", true, false},
    {"FirstNameBlankCounts", FirstName, " ", true, true},
    {"FirstName50", FirstName, Repeat('f', 50), false, true},
    {"FirstName51", FirstName, Repeat('f', 51), false, false},
    {"LastName51", LastName, Repeat('l', 51), false, false},
    {"Company50", Company, Repeat('c', 50), false, true},
    {"ShortDescription155", ShortDescription, Repeat('s', 155), false, true},
    {"ShortDescription156", ShortDescription, Repeat('s', 156), false, false},
    {"LongDescription250", LongDescription, Repeat('d', 250), false, true},
    {"LongDescription251", LongDescription, Repeat('d', 251), false, false},
    {"UploadDescription2000", UploadDescription, Repeat('d', 2000), false, true},
    {"UploadDescription2001", UploadDescription, Repeat('d', 2001), false, false},
    {"WebsiteHttp", Website, "http://revidovuz.example", false, true},
    {"WebsiteHttps", Website, "https://revidovuz.example/scans", false, true},
    {"WebsiteFtp", Website, "ftp://revidovuz.example", false, false},
    {"WebsiteNoScheme", Website, "www.revidovuz.example", false, false},
    {"WebsiteSchemeOnly", Website, "https://", false, false},
    {"Website151", Website, "https://" + Repeat('w', 143), false, false},
    {"Website150", Website, "https://" + Repeat('w', 142), false, true},
    {"Country3", Country, "RUS", false, true},
    {"Country2", Country, "RU", false, false},
    {"CountryEmpty", Country, "", false, true},
    {"State2", State, "CA", false, true},
    {"State3", State, "CAL", false, false},
    {"ZipCode15", ZipCode, Repeat('9', 15), false, true},
    {"ZipCode16", ZipCode, Repeat('9', 16), false, false},
    {"City151", City, Repeat('c', 151), false, false},
    {"AddressLine1_51", AddressLine1, Repeat('a', 51), false, false},
    {"AddressLine2_50", AddressLine2, Repeat('a', 50), false, true},
    {"PhoneFormatted", Phone, "+7 (495) 123-45-67", false, true},
    {"Phone5", Phone, "12345", false, false},
    {"Phone6", Phone, "123456", false, true},
    {"Phone21", Phone, Repeat('1', 21), false, false},
    {"PhoneTwoLines", Phone, "123\n456", false, false},
    {"BirthDate18Today", BirthDate, "2006.6.15", false, true},
    {"BirthDate18Tomorrow", BirthDate, "2006.6.16", false, false},
    {"BirthDate18Yesterday", BirthDate, "2006.6.14", false, true},
    {"BirthDateLeapDay", BirthDate, "2006.2.29", false, false},
    {"BirthDateFebruary30", BirthDate, "2000.2.30", false, false},
    {"BirthDateBefore1900", BirthDate, "1899.12.31", false, false},
    {"BirthDate1900", BirthDate, "1900.1.1", false, true},
    {"BirthDateOtherFormat", BirthDate, "2000-01-01", false, false},
    {"BirthDateEmptyOptional", BirthDate, "", false, true},
    {"BirthDateEmptyRequired", BirthDate, "", true, false},
    {"GenderEmptyOptional", Gender, "", false, true},
    {"GenderEmptyRequired", Gender, "", true, false},
    {"GenderGiven", Gender, "female", true, true},
    {"RepeatPasswordAlways", RepeatPassword, "", true, true},
    {"Tags21Parts", Tags, TagList(21, 2), false, false},
    {"Tags20PartsOf20", Tags, TagList(20, 20), false, true},
    {"TagsPartOf21", Tags, TagList(1, 21), false, false},
    {"TagsEmptyPartsKept", Tags, "scan,,mesh", false, true},
    {"TagsEmptyOptional", Tags, "", false, true},
    {"UploadTitleEmptyOptional", UploadTitle, "", false, false},
    {"UploadTitle75", UploadTitle, Repeat('t', 75), false, true},
    {"UploadTitle76", UploadTitle, Repeat('t', 76), false, false},
    {"UrlEmpty", Url, "", false, false},
    {"UrlGiven", Url, "https://x.example", false, true},
    {"JsonEmpty", Json, "", false, false},
    {"ProxyAddressEmpty", ProxyAddress, "", false, false},
    {"ProxyAddressGiven", ProxyAddress, "10.0.0.1", false, true},
    {"ProxyPort1", ProxyPort, "1", false, true},
    {"ProxyPort65534", ProxyPort, "65534", false, true},
    {"ProxyPort65535", ProxyPort, "65535", false, true},
    {"ProxyPort0", ProxyPort, "0", false, false},
    {"ProxyPort70000", ProxyPort, "70000", false, false},
    {"ProxyPortNegative", ProxyPort, "-1", false, false},
    {"ProxyPortNotANumber", ProxyPort, "http", false, false},
    {"ProxyPortEmpty", ProxyPort, "", false, false},
    {"LoginEmailEmpty", LoginEmail, "", false, false},
    {"LoginOrUsernameOptional", LoginOrUsername, "", false, true},
    {"LoginOrUsernameEmptyRequired", LoginOrUsername, "", true, false},
    {"LoginOrUsernameLogin", LoginOrUsername, "scan-lab.7", true, true},
    {"LoginOrUsernameEmail", LoginOrUsername, "SCAN@LAB.EXAMPLE", true, true},
    {"LoginOrUsernameShort", LoginOrUsername, "jo", true, false},
    {"LoginOrUsernameBlank", LoginOrUsername, "scan lab", true, false},
    {"SkuCharacters", Sku, "AB-12 x.y_z", false, true},
    {"SkuHash", Sku, "AB#1", false, false},
    {"Sku51", Sku, Repeat('s', 51), false, false},
    {"OldPassword5", OldPassword, Repeat('p', 5), false, false},
    {"OldPassword6", OldPassword, Repeat('p', 6), false, true},
    {"TagCountAlways", TagCount, Repeat('t', 500), true, true},
    {"FullName51", FullName, Repeat('n', 51), false, false},
    {"UnknownType", FieldMask(0x400000000), "", true, true},
    {"CombinedMaskIsNoType", FieldMask(UserName | Password), "", true, true},
};

// The generator turns the row name into the test name, so one failing rule can be run by itself
// with a filter.
INSTANTIATE_TEST_SUITE_P(Table, FieldRule, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The two functions are compared with each other and not with an expected answer. The list
// therefore mixes good and bad addresses, since agreement has to hold for both.
TEST(FieldRules, EmailRuleIsTheInputFieldsPattern)
{
    // Form validation and the input fields' pattern never disagree.
    for (const char* address : {"User@Example.COM", "user@example.com", "first.last+tag@mail.velmora-studio.ru",
                                "user@localhost", "user@-velmora.example", "no-at-sign.example", "a b@c.de"}) {
        const QString text = QString::fromLatin1(address);
        // The pattern has to match the entire text; finding an address somewhere inside a longer
        // one is not enough.
        EXPECT_EQ(fieldvalidation::IsEmailAddress(text), MatchesWholeText(EmailPattern(), text)) << address;
    }
}

// The pair is the minimum and maximum length, both inclusive. A pair of -1 means the type has no
// length limits, as with EmailFormat and BirthDate, which are decided by pattern and by date, and
// with an unknown bit.
TEST(FieldLimits, ByType)
{
    EXPECT_EQ(GetFieldLengthLimits(UserName), std::make_pair(3, 30));
    // This is the length of one tag, not of the whole list.
    EXPECT_EQ(GetFieldLengthLimits(Tags), std::make_pair(1, 20));
    // TagCount has limits here, yet CheckFieldText doesn't apply them to its text: the table
    // accepts 500 characters for this type.
    EXPECT_EQ(GetFieldLengthLimits(TagCount), std::make_pair(1, 20));
    // Equal ends mean an exact length, so "RUS" passes and "RU" does not.
    EXPECT_EQ(GetFieldLengthLimits(Country), std::make_pair(3, 3));
    EXPECT_EQ(GetFieldLengthLimits(UploadDescription), std::make_pair(1, 2000));
    EXPECT_EQ(GetFieldLengthLimits(LoginOrUsername), std::make_pair(3, 30));
    EXPECT_EQ(GetFieldLengthLimits(EmailFormat), std::make_pair(-1, -1));
    EXPECT_EQ(GetFieldLengthLimits(BirthDate), std::make_pair(-1, -1));
    EXPECT_EQ(GetFieldLengthLimits(FileName), std::make_pair(1, 75));
    EXPECT_EQ(GetFieldLengthLimits(FieldMask(0x800000000)), std::make_pair(-1, -1));
}

// A mask carries no order, so the function has to supply one. UploadTitle comes first whatever its
// value, and the others follow by ascending bit value.
TEST(FieldCheckOrder, UploadTitleFirstThenByValue)
{
    EXPECT_EQ(TypesInCheckOrder(EmailFormat | UploadTitle | UserName | FullName),
              (std::vector<FieldMask>{UploadTitle, UserName, EmailFormat, FullName}));
    // No bits set gives an empty list.
    EXPECT_TRUE(TypesInCheckOrder(0).empty());
}

// The keys are looked up in the translation catalogue, so a changed spelling would lose the
// translated text.
TEST(FieldErrors, KeysAndUntranslatedMessages)
{
    EXPECT_EQ(ErrorKey(FirstName), QStringLiteral("#FirstNameFormatError"));
    // A key can't be derived from the type's name, as this one shows with its different word
    // order; each has to be listed.
    EXPECT_EQ(ErrorKey(OldPassword), QStringLiteral("#PasswordOldFormatError"));
    EXPECT_EQ(ErrorKey(Sku), QStringLiteral("#SKUWrongFormat"));
    // A type without a message of its own gives an empty key.
    EXPECT_TRUE(ErrorKey(TagCount).isEmpty());
    // Without a catalogue entry the key is shown as it is.
    EXPECT_EQ(ErrorMessage(ProxyPort), QStringLiteral("#EnterProxyPort"));
    EXPECT_EQ(ErrorMessage(FirstName), QStringLiteral("#FirstNameFormatError"));
}

} // namespace
