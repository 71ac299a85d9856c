#include "widgets/calendar/DateTextFormatter.h"

#include <QDate>

#include <algorithm>

namespace {

constexpr int kBeyondSections = 3;

int CurrentYear()
{
    return QDate::currentDate().year();
}

// The section as a number; false when it is not a whole number.
bool ToNumber(const QString& section, int& value)
{
    bool ok = false;
    value = section.toInt(&ok);
    return ok;
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

int DateTextFormatter::SectionWidth(int index) const
{
    switch (index) {
    case 0:
        return yearDigits;
    case 1:
        return monthDigits;
    case 2:
        return dayDigits;
    default:
        return 0;
    }
}

int DateTextFormatter::DaysInMonth(int month, bool leap)
{
    if (IsThirtyDayMonth(month))
        return 30;
    if (IsFebruary(month))
        return leap ? 29 : 28;
    return IsValidMonth(month) ? 31 : 28;
}

bool DateTextFormatter::IsSeparatorAt(const QString& text, int pos) const
{
    return pos >= 0 && pos < text.size() && text.at(pos) == separator;
}

QString DateTextFormatter::GetSection(const QString& text, int n) const
{
    return text.section(separator, n, n);
}

void DateTextFormatter::ReplaceSection(QString& text, const QString& value, int n) const
{
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const int found = text.indexOf(separator, start);
        if (found >= 0) {
            start = found + 1;
            continue;
        }
        // A trailing separator has been walked past already, so a missing
        // one is always appended: the value lands in section n.
        text += separator;
        start = text.size();
    }
    int end = text.indexOf(separator, start);
    if (end < 0)
        end = text.size();
    text.replace(start, end - start, value);
}

void DateTextFormatter::AppendSection(QString& text, const QString& value) const
{
    if (!text.endsWith(separator))
        text += separator;
    text += value;
}

void DateTextFormatter::InsertSeparator(QString& text, int pos) const
{
    text.insert(std::clamp(pos, 0, static_cast<int>(text.size())), separator);
}

void DateTextFormatter::PadSection(QString& text, int index)
{
    const QString section = GetSection(text, index);
    const int width = SectionWidth(index);
    if (section.isEmpty() || section.size() >= width)
        return;
    const int zeros = width - section.size();
    ReplaceSection(text, QString(zeros, QLatin1Char('0')) + section, index);
    cursor += zeros;
}

void DateTextFormatter::FixYear(QString& text)
{
    const int thisYear = CurrentYear();
    if (GetSection(text, 0).isEmpty()) {
        ReplaceSection(text, QString::number(thisYear), 0);
        return;
    }
    int year = 0;
    if (!ToNumber(GetSection(text, 0), year))
        return;
    PadSection(text, 0);
    if (year > thisYear || year < 1000) {
        year = thisYear;
        ReplaceSection(text, QString::number(year), 0);
    } else if (year < 1900) {
        year = 1900;
        ReplaceSection(text, QStringLiteral("1900"), 0);
    }
    int month = 0;
    int day = 0;
    if (ToNumber(GetSection(text, 1), month) && ToNumber(GetSection(text, 2), day) && IsFebruary(month) && day == 29
        && !QDate::isLeapYear(year))
        ReplaceSection(text, QStringLiteral("28"), 2);
}

void DateTextFormatter::FixMonth(QString& text)
{
    if (GetSection(text, 1).isEmpty()) {
        ReplaceSection(text, QStringLiteral("01"), 1);
        return;
    }
    int month = 0;
    if (!ToNumber(GetSection(text, 1), month))
        return;
    PadSection(text, 1);
    if (month > 12)
        ReplaceSection(text, QStringLiteral("12"), 1);
    else if (month <= 0)
        ReplaceSection(text, QStringLiteral("01"), 1);
}

void DateTextFormatter::FixDay(QString& text)
{
    if (GetSection(text, 2).isEmpty()) {
        ReplaceSection(text, QStringLiteral("01"), 2);
        return;
    }
    int day = 0;
    if (!ToNumber(GetSection(text, 2), day))
        return;
    PadSection(text, 2);
    int month = 0;
    if (ToNumber(GetSection(text, 1), month)) {
        int year = 0;
        const bool knownCommonYear = ToNumber(GetSection(text, 0), year) && !QDate::isLeapYear(year);
        const int length = DaysInMonth(month, !knownCommonYear);
        if (day > length) {
            ReplaceSection(text, TwoDigits(length), 2);
            return;
        }
    }
    if (day <= 0)
        ReplaceSection(text, QStringLiteral("01"), 2);
}

void DateTextFormatter::FixSections(QString& text, bool month, bool day, bool year)
{
    if (year)
        FixYear(text);
    if (month)
        FixMonth(text);
    if (day)
        FixDay(text);
}

void DateTextFormatter::FixSection(QString& text, int index)
{
    switch (index) {
    case 0:
        FixYear(text);
        break;
    case 1:
        FixMonth(text);
        break;
    case 2:
        FixDay(text);
        break;
    default:
        break;
    }
}

void DateTextFormatter::FixAll(QString& text)
{
    FixYear(text);
    FixMonth(text);
    FixDay(text);
    cursor = text.size();
}

void DateTextFormatter::ReplaceNonDigit(QString& text, int pos) const
{
    if (text.isEmpty() || pos < 0)
        return;
    const int at = pos >= text.size() ? text.size() - 1 : pos;
    if (!text.at(at).isDigit())
        text[at] = separator;
}

void DateTextFormatter::RemoveDoubleSeparator(QString& text, int& cursorPos) const
{
    if (text.size() < 2 || cursorPos < 0 || cursorPos > text.size())
        return;
    if (cursorPos < text.size() && cursorPos > 1 && IsSeparatorAt(text, cursorPos)
        && IsSeparatorAt(text, cursorPos - 1)) {
        text.remove(cursorPos - 1, 1);
        return;
    }
    if ((cursorPos == text.size() || cursorPos > 2) && IsSeparatorAt(text, cursorPos - 1)
        && IsSeparatorAt(text, cursorPos - 2)) {
        text.remove(cursorPos - 1, 1);
        --cursorPos;
    }
}

void DateTextFormatter::RemoveNonDigitBeforeCursor(QString& text)
{
    if (cursor < 1 || cursor > text.size())
        return;
    if (!text.at(cursor - 1).isDigit()) {
        text.remove(cursor - 1, 1);
        --cursor;
    }
}

int DateTextFormatter::NormalizeUpTo(QString& text, int count)
{
    int moved = count;
    if (count <= 0 || count > text.size())
        return moved;
    int section = 0;
    int digits = 0;
    for (int pos = 0; pos < moved && pos < text.size(); ++pos) {
        if (!text.at(pos).isDigit()) {
            text[pos] = separator;
            ++section;
            digits = 0;
            continue;
        }
        // Sections past the last one have no width: they take every digit
        // rather than splitting without end.
        if (digits < SectionWidth(section) || section >= lastSection) {
            ++digits;
            continue;
        }
        InsertSeparator(text, pos);
        ++moved;
        ++section;
        digits = 1; // the digit, now one further on, opens the new section
        ++pos;
    }
    return moved;
}

std::pair<int, int> DateTextFormatter::LocateCursor(const QString& text, int count) const
{
    if (text.isEmpty() || count > text.size() || count < 0)
        return {kBeyondSections, 0};
    int separators = 0;
    int offset = 0;
    for (int pos = 0; pos < count; ++pos) {
        if (text.at(pos) == separator) {
            ++separators;
            offset = 0;
        } else {
            ++offset;
        }
    }
    return {separators > lastSection ? kBeyondSections : separators, offset};
}

int DateTextFormatter::Process(QString& text, int cursorPos)
{
    cursor = cursorPos;
    if (text.isEmpty())
        return cursorPos;
    if (cursor == 1)
        RemoveNonDigitBeforeCursor(text);
    ReplaceNonDigit(text, cursor);
    RemoveDoubleSeparator(text, cursor);
    if (cursor > 0 && cursor <= text.size())
        cursor = NormalizeUpTo(text, cursor);

    const auto [section, offset] = LocateCursor(text, cursor);
    const int width = SectionWidth(section);
    const bool atEnd = cursor == text.size();
    const bool afterSeparator = IsSeparatorAt(text, cursor - 1);
    if (section == lastSection && offset >= width) {
        FixYear(text);
        FixMonth(text);
        FixDay(text);
    } else if (section == kBeyondSections) {
        RemoveNonDigitBeforeCursor(text);
    } else if (offset == width && atEnd && cursor >= 1 && !afterSeparator) {
        InsertSeparator(text, cursor);
        ++cursor;
        FixSection(text, section);
    } else if (atEnd && afterSeparator) {
        FixSection(text, section - 1);
    }
    // A clamped day is shorter than what was typed.
    cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
    return cursor;
}
