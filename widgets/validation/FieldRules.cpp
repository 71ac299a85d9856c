#include "widgets/validation/FieldRules.h"

#include "widgets/validation/AgeRules.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/InputPatterns.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTextEdit>

#include <array>

namespace fieldvalidation {
namespace {

// One row per type: length limits, error key and the numbers its text shows.
struct TypeInfo
{
    FieldMask type;
    int minLength;
    int maxLength;
    const char* errorKey;
    std::array<int, 2> arguments;
    int argumentCount;
};

constexpr TypeInfo kTypes[] = {
    {UserName, 3, 30, "#UserNameFormatError", {3, 30}, 2},
    {EmailLength, 6, 50, "#EmailLengthError", {6, 50}, 2},
    {EmailFormat, -1, -1, "#EmailFormatError", {}, 0},
    {RepeatEmail, -1, -1, "#RepeatEmailIncorrect", {}, 0},
    {Password, 8, 50, "#PasswordOldFormatError", {}, 0},
    {FirstName, 1, 50, "#FirstNameFormatError", {1, 50}, 2},
    {LastName, 1, 50, "#LastNameFormatError", {1, 50}, 2},
    {Company, 1, 50, "#CompanyFormatError", {1, 50}, 2},
    {ShortDescription, 1, 155, "#ShortDescriptionError", {1, 155}, 2},
    {LongDescription, 1, 250, "#LongDescriptionError", {1, 250}, 2},
    {UploadDescription, 1, 2000, "#UploadDescriptionError", {1, 2000}, 2},
    {Website, 1, 150, "#WebsiteError", {150}, 1},
    {Country, 3, 3, "#CountryError", {}, 0},
    {State, 2, 2, "#StateError", {}, 0},
    {ZipCode, 1, 15, "#ZipCodeError", {1, 15}, 2},
    {City, 1, 150, "#CityFormatError", {1, 150}, 2},
    {AddressLine1, 1, 50, "#AddressLine1Error", {1, 50}, 2},
    {AddressLine2, 1, 50, "#AddressLine2Error", {1, 50}, 2},
    {Phone, 6, 20, "#PhoneFormatError", {6, 20}, 2},
    {BirthDate, -1, -1, "#AgeError", {IsRegionalEdition() ? 18 : 13}, 1},
    {Gender, -1, -1, "#GenderError", {}, 0},
    {RepeatPassword, -1, -1, "#RepeatPasswordIncorrect", {}, 0},
    {Tags, 1, 20, "#TagsError", {20, 20}, 2},
    {UploadTitle, 1, 75, "#UploadTitleFormatError", {1, 75}, 2},
    {Url, -1, -1, "#EmptyURL", {}, 0},
    {Json, -1, -1, "#EmptyJSON", {}, 0},
    {ProxyAddress, -1, -1, "#EnterProxyAddress", {}, 0},
    {ProxyPort, -1, -1, "#EnterProxyPort", {}, 0},
    {LoginEmail, -1, -1, "#EmptyLoginEmailError", {}, 0},
    {LoginOrUsername, 3, 30, "#LoginOrUsernameError", {}, 0},
    {Sku, 1, 50, "#SKUWrongFormat", {50}, 1},
    {OldPassword, 6, 50, "#PasswordOldFormatError", {}, 0},
    {TagCount, 1, 20, nullptr, {}, 0},
    {FullName, 1, 50, "#FullNameFormatError", {1, 50}, 2},
    {FileName, 1, 75, nullptr, {}, 0},
};

const TypeInfo* InfoOf(FieldMask type)
{
    for (const TypeInfo& info : kTypes) {
        if (info.type == type)
            return &info;
    }
    return nullptr;
}

bool FullyMatches(const QString& text, const QString& pattern,
                  QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern), options);
    return expression.match(text).hasMatch();
}

QString RangePattern(const char* pattern, int min, int max)
{
    return QString::fromLatin1(pattern).arg(min).arg(max);
}

bool LengthWithin(const QString& text, FieldMask type)
{
    const std::pair<int, int> limits = GetFieldLengthLimits(type);
    return text.length() >= limits.first && text.length() <= limits.second;
}

bool IsUserName(const QString& text)
{
    return FullyMatches(text, RangePattern("^[a-zA-Z0-9._]{%1,%2}$", 3, 30));
}

bool IsLogin(const QString& text)
{
    return FullyMatches(text, RangePattern("^[a-zA-Z0-9-._]{%1,%2}$", 3, 30));
}

bool IsSku(const QString& text)
{
    return FullyMatches(text, RangePattern("^[a-zA-Z0-9._\\-\\s]{%1,%2}$", 1, 50));
}

bool AreTags(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() > GetFieldLengthLimits(TagCount).second)
        return false;
    for (const QString& part : parts) {
        if (part.length() > GetFieldLengthLimits(Tags).second)
            return false;
    }
    return true;
}

bool IsPort(const QString& text)
{
    bool ok = false;
    const unsigned port = text.toUShort(&ok);
    return ok && port >= 1;
}

} // namespace

std::pair<int, int> GetFieldLengthLimits(FieldMask type)
{
    const TypeInfo* info = InfoOf(type);
    if (!info)
        return {-1, -1};
    return {info->minLength, info->maxLength};
}

QString FieldText(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return QString();
}

bool IsEmailAddress(const QString& text)
{
    static const QString pattern = EmailPattern();
    return FullyMatches(text, pattern, QRegularExpression::CaseInsensitiveOption);
}

bool CheckFieldText(const QString& text, FieldMask type, bool required, const QDate& today)
{
    const QString trimmed = text.trimmed();
    const bool given = required || !text.isEmpty();
    const bool givenTrimmed = required || !trimmed.isEmpty();
    switch (type) {
    case UserName:
        return !givenTrimmed || IsUserName(trimmed);
    case EmailLength:
        return !givenTrimmed || LengthWithin(trimmed, EmailLength);
    case EmailFormat:
        return !givenTrimmed || IsEmailAddress(trimmed);
    case Password:
    case FirstName:
    case LastName:
    case Company:
    case ShortDescription:
    case LongDescription:
    case UploadDescription:
    case Country:
    case State:
    case ZipCode:
    case City:
    case AddressLine1:
    case AddressLine2:
    case OldPassword:
    case FullName:
        return !given || LengthWithin(text, type);
    case Website:
        return !given || (FullyMatches(text, QStringLiteral("^(?:http(s)?://).+")) && LengthWithin(text, Website));
    case Phone:
        return !given || (FullyMatches(text, QStringLiteral("(.)*")) && LengthWithin(text, Phone));
    case BirthDate:
        return !given || IsOfMinimumAge(QDate::fromString(text, QStringLiteral("yyyy.M.d")), today);
    case Gender:
        return !required || !text.isEmpty();
    case Tags:
        return !given || AreTags(text);
    case UploadTitle:
        return LengthWithin(text, UploadTitle);
    case Url:
    case Json:
    case ProxyAddress:
    case LoginEmail:
        return !text.isEmpty();
    case ProxyPort:
        return IsPort(text);
    case LoginOrUsername:
        return !required || (!text.isEmpty() && (IsLogin(text) || IsEmailAddress(text)));
    case Sku:
        return !given || IsSku(text);
    case RepeatEmail:
    case RepeatPassword:
    case TagCount:
    default:
        return true;
    }
}

bool CheckField(const QWidget* widget, FieldMask type, bool required)
{
    return CheckFieldText(FieldText(widget), type, required, QDate::currentDate());
}

std::vector<FieldMask> TypesInCheckOrder(FieldMask mask)
{
    std::vector<FieldMask> types;
    if (mask & UploadTitle)
        types.push_back(UploadTitle);
    for (int bit = 0; bit < 64; ++bit) {
        const FieldMask type = FieldMask(1) << bit;
        if ((mask & type) && type != UploadTitle)
            types.push_back(type);
    }
    return types;
}

QString ErrorKey(FieldMask type)
{
    const TypeInfo* info = InfoOf(type);
    return info && info->errorKey ? QString::fromLatin1(info->errorKey) : QString();
}

QString ErrorMessage(FieldMask type)
{
    const TypeInfo* info = InfoOf(type);
    if (!info || !info->errorKey)
        return QString();
    QString message = TranslatorMessage::Tr(QString::fromLatin1(info->errorKey));
    // A catalogue without the entry gives the key, which has no place for
    // the numbers.
    for (int index = 0; index < info->argumentCount; ++index) {
        if (!message.contains(QStringLiteral("%%1").arg(index + 1)))
            break;
        message = message.arg(info->arguments[static_cast<std::size_t>(index)]);
    }
    return message;
}

} // namespace fieldvalidation
