#pragma once

#include <QChar>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One element string found in a scanned text.
struct Gs1Element
{
    int position = 0;     // index in the scanned text
    int identifierId = 0; // row of the AI table; 0 when not recognised
    QString pattern;      // that row's pattern; empty when not recognised
    QString text;         // AI included, separator excluded
};

// Splits the text a keyboard-wedge reader typed for a GS1 symbol into its
// element strings and recognises each one's application identifier. Each
// parse runs on the parser's own worker thread; the element list is read
// on the caller's thread once the completion has been handed back.
class Gs1BarCodeParser
{
public:
    using Completion = std::function<void(bool)>;

    Gs1BarCodeParser() = default;
    // Stops a running parse at its next element boundary and joins it.
    ~Gs1BarCodeParser();
    Gs1BarCodeParser(const Gs1BarCodeParser&) = delete;
    Gs1BarCodeParser& operator=(const Gs1BarCodeParser&) = delete;

    // Joins the previous parse first, then parses a copy of the text on a
    // new worker, which calls the completion with the result. A worker that
    // cannot be started (or joined) gives false on the calling thread.
    void StartParse(const QString& text, Completion completion);

    // True when at least one element was found and every element's AI was
    // recognised.
    bool Parse(const QString& text);

    // The first element with that id, by text order. Unlocked: only after
    // the parse has ended.
    std::optional<Gs1Element> FindElementById(int id) const;
    const std::vector<Gs1Element>& Elements() const { return m_elements; }

    // The value of the first AI 01, else 8006, else 02 element, shortened;
    // empty when there is none.
    QString ScannedGtin() const;

    static QString ElementValue(const std::optional<Gs1Element>& element);
    // Drops the leading zeros a GTIN-14 carries for a shorter GTIN.
    static QString ShortenGtin(const QString& digits);
    // The GS1 modulo-10 check of the last digit.
    static bool HasValidGtinCheckDigit(const QString& code);

    static constexpr QChar kSeparator = QChar(29);

private:
    void AddElement(int position, const QString& text);
    static int LookupSymbologyIdentifier(const QString& text);
    static int LookupPredefinedLength(const QString& prefix);

    std::vector<Gs1Element> m_elements;
    Completion m_completion;
    std::thread m_worker;
    mutable std::mutex m_mutex;
    std::atomic<bool> m_stop{false};
};
