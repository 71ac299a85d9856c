#pragma once

#include <QChar>
#include <QString>

#include <utility>

// Keeps a date typed into a field well formed while the operator types:
// sections year, month and day (0, 1, 2) between separators, zero-padded
// and kept in range. Works on a text and a cursor position only; the owner
// writes the text and the returned cursor back into its field.
class DateTextFormatter
{
public:
    int cursor = 0;
    QChar separator = QLatin1Char('.');
    // The last section may grow past its width while typing; no separator
    // is inserted after it, and more separators than this index before the
    // cursor count as too many.
    int lastSection = 2;
    int yearDigits = 4;
    int dayDigits = 2;
    int monthDigits = 2;

    // Formats text in place after an edit that left the cursor at
    // cursorPos; returns (and stores) the new cursor, never beyond the text.
    int Process(QString& text, int cursorPos);
    // Fixes every section; the cursor goes to the end.
    void FixAll(QString& text);

    void FixYear(QString& text);
    void FixMonth(QString& text);
    void FixDay(QString& text);
    void FixSections(QString& text, bool month, bool day, bool year);
    void FixSection(QString& text, int index);

    void SetYear(QString& text, const QString& value) const { ReplaceSection(text, value, 0); }
    void SetMonth(QString& text, const QString& value) const { ReplaceSection(text, value, 1); }
    void SetDay(QString& text, const QString& value) const { ReplaceSection(text, value, 2); }
    QString GetYear(const QString& text) const { return GetSection(text, 0); }
    QString GetMonth(const QString& text) const { return GetSection(text, 1); }
    QString GetDay(const QString& text) const { return GetSection(text, 2); }
    // The text between the n-th and the (n+1)-th separator; empty when absent.
    QString GetSection(const QString& text, int n) const;

    // Zeros in front of a non-empty section shorter than its width; the
    // cursor moves right by the zeros added.
    void PadSection(QString& text, int index);
    // Replaces section n, appending the separators that are missing first.
    void ReplaceSection(QString& text, const QString& value, int n) const;
    void AppendSection(QString& text, const QString& value) const;
    void InsertSeparator(QString& text, int pos) const;
    // The character at pos (the last one when pos is at the end) becomes
    // the separator when it is no digit.
    void ReplaceNonDigit(QString& text, int pos) const;
    void RemoveDoubleSeparator(QString& text, int& cursorPos) const;
    void RemoveNonDigitBeforeCursor(QString& text);
    // Makes every non-digit before count a separator and splits sections
    // that grew past their width; returns the cursor moved by the inserts.
    int NormalizeUpTo(QString& text, int count);
    // (section, offset) of the position count: 3 for beyond the last
    // section, the text's end or an empty text.
    std::pair<int, int> LocateCursor(const QString& text, int count) const;
    int SectionWidth(int index) const;

    static int DaysInMonth(int month, bool leap);
    static bool IsValidMonth(int month) { return month >= 1 && month <= 12; }
    static bool IsFebruary(int month) { return month == 2; }
    static bool IsThirtyDayMonth(int month) { return month == 4 || month == 6 || month == 9 || month == 11; }

private:
    bool IsSeparatorAt(const QString& text, int pos) const;
};
