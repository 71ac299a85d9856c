#include "widgets/barcode/Gs1BarCodeParser.h"

#include "widgets/barcode/Gs1Tables.h"

#include <QRegExp>

#include <system_error>

namespace {

std::pair<int, QString> LookupApplicationIdentifier(const QString& elementText)
{
    const int longest = gs1::LongestApplicationIdentifier();
    if (elementText.size() < longest)
        return {0, QString()};
    const auto& table = gs1::Gs1ApplicationIdentifierTable();
    for (int length = 1; length <= longest; ++length) {
        const auto row = table.find(elementText.left(length));
        if (row != table.end())
            return {row->second.id, row->second.pattern};
    }
    return {0, QString()};
}

int DigitValue(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

} // namespace

Gs1BarCodeParser::~Gs1BarCodeParser()
{
    m_stop = true;
    if (m_worker.joinable()) {
        try {
            m_worker.join();
        } catch (const std::system_error&) {
            // Joining the worker from itself: nothing left to wait for.
            m_worker.detach();
        }
    }
}

void Gs1BarCodeParser::StartParse(const QString& text, Completion completion)
{
    try {
        if (m_worker.joinable())
            m_worker.join();
    } catch (const std::system_error&) {
        // The earlier worker still owns the element list: no second one.
        if (completion)
            completion(false);
        return;
    }
    m_completion = std::move(completion);
    try {
        m_worker = std::thread([this, copy = text] {
            const bool ok = Parse(copy);
            if (m_completion)
                m_completion(ok);
        });
    } catch (const std::system_error&) {
        if (m_completion)
            m_completion(false);
    }
}

int Gs1BarCodeParser::LookupSymbologyIdentifier(const QString& text)
{
    const int longest = gs1::LongestSymbologyIdentifier();
    if (text.size() < longest)
        return 0;
    const auto& table = gs1::Gs1SymbologyIdentifierTable();
    return table.count(text.left(longest)) ? longest : 0;
}

int Gs1BarCodeParser::LookupPredefinedLength(const QString& prefix)
{
    const auto& table = gs1::Gs1PredefinedLengthTable();
    const auto row = table.find(prefix);
    return row == table.end() ? 0 : row->second;
}

void Gs1BarCodeParser::AddElement(int position, const QString& text)
{
    const auto [id, pattern] = LookupApplicationIdentifier(text);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_elements.push_back(Gs1Element{position, id, pattern, text});
}

bool Gs1BarCodeParser::Parse(const QString& text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_elements.clear();
    }
    if (text.isEmpty())
        return false;
    m_stop.exchange(false);

    int c = LookupSymbologyIdentifier(text);
    if (c == 0 && text.at(0) == kSeparator)
        c = 1;
    const int end = text.size();
    if (c >= end)
        return false;
    while (c < end) {
        if (m_stop)
            break;
        if (c == end - 1)
            return false; // a single character where an element would start
        const QChar here = text.at(c);
        if (here.isSpace() || here == kSeparator) {
            ++c;
            continue;
        }
        if (const int length = LookupPredefinedLength(text.mid(c, 2)); length > 0) {
            if (c + length > end)
                return false;
            const QString element = text.mid(c, length);
            if (element.contains(kSeparator))
                return false;
            AddElement(c, element);
            c += length;
            continue;
        }
        const int separator = text.indexOf(kSeparator, c);
        if (separator < 0) {
            AddElement(c, text.mid(c));
            break;
        }
        AddElement(c, text.mid(c, separator - c));
        c = separator + 1;
    }
    if (m_stop)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_elements.empty())
        return false;
    for (const Gs1Element& element : m_elements)
        if (element.identifierId == 0)
            return false;
    return true;
}

std::optional<Gs1Element> Gs1BarCodeParser::FindElementById(int id) const
{
    for (const Gs1Element& element : m_elements)
        if (element.identifierId == id)
            return element;
    return std::nullopt;
}

QString Gs1BarCodeParser::ScannedGtin() const
{
    for (int id : {gs1::kGtinId, gs1::kItipId, gs1::kContainedGtinId})
        if (const auto element = FindElementById(id))
            return ElementValue(element);
    return QString();
}

QString Gs1BarCodeParser::ElementValue(const std::optional<Gs1Element>& element)
{
    if (!element)
        return QString();
    QRegExp rule(element->pattern, Qt::CaseSensitive, QRegExp::RegExp);
    if (rule.indexIn(element->text, 0) < 0 || rule.matchedLength() <= 0)
        return QString();
    return ShortenGtin(rule.cap(1));
}

QString Gs1BarCodeParser::ShortenGtin(const QString& digits)
{
    int zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    if (zeros >= 6)
        return digits.mid(6);
    if (zeros >= 2)
        return digits.mid(2);
    if (zeros == 1)
        return digits.mid(1);
    return digits;
}

bool Gs1BarCodeParser::HasValidGtinCheckDigit(const QString& code)
{
    if (code.isEmpty())
        return false;
    int sum = 0;
    int weight = 3;
    for (int i = code.size() - 2; i >= 0; --i, weight = 4 - weight) {
        const int digit = DigitValue(code.at(i));
        if (digit < 0)
            return false;
        sum += digit * weight;
    }
    const int expected = (10 - sum % 10) % 10;
    return expected == DigitValue(code.back());
}
