/*
 * Keeps the per-serial device settings as text in memory, loads them from and saves them to an XML
 * file, and converts them to numbers on request. Getters and setters work on the map under one
 * mutex; a change reaches the disk only through Save. Names and texts are checked on their way in,
 * so that what Save writes can be loaded again. GetDeviceConfig parses a serial's calibration once
 * and then hands out the same record. The free functions at the end forward to the one shared
 * cache.
 */
#include "Sources/Device/DevicesConfig.h"

#include "Sources/Device/DeviceConfig.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>
#include <cmath>
#include <cstring>

namespace devicesconfig {

namespace {

// XML 1.0's characters, and the characters of its names (without the colon:
// the reader takes a colon for a namespace prefix). Qt's reader lets
// control characters and NUL through in attribute names, and its writer
// writes names as they are, so a name is checked here or it saves into a
// file that no XML reader takes as written.
bool IsXmlChar(uint c)
{
    // The gap from 0xD800 to 0xDFFF leaves out the surrogates; NUL falls outside all the ranges.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsNameStartChar(uint c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Digits, '-' and '.' count only after the first character: "k1" is a name, "1k" is not.
bool IsNameChar(uint c)
{
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The text as UTF-32, or empty when its bytes are not UTF-8 (they would
// save as replacement characters).
QVector<uint> CodePoints(const std::string& text)
{
    const QString decoded = QString::fromStdString(text);
    // A bad byte decodes to U+FFFD, which encodes back as three other bytes, so the comparison
    // fails. An empty text gives an empty result too; callers have to tell the two apart.
    if (decoded.toStdString() != text)
        return {};
    return decoded.toUcs4();
}

// The start of a number as a stream extraction sees it: blanks skipped, a
// leading '+' accepted (from_chars refuses it), and no "inf"/"nan" words.
const char* NumberStart(const std::string& text, const char*& end)
{
    const char* p = text.c_str();
    end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    // The '+' is skipped only when no '-' follows: "+5" starts at the 5, while "+-5" keeps its '+'
    // and is refused below.
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-')
        ++p;
    // Looks past a minus, so "-inf" is refused like "inf", while "-.5" goes on to from_chars.
    const char* digit = (p < end && *p == '-') ? p + 1 : p;
    if (digit >= end || !((*digit >= '0' && *digit <= '9') || *digit == '.'))
        return nullptr;
    return p;
}

// Reads the longest number at the start and ignores what follows: "0.5mm" gives 0.5. The point is
// the decimal sign in any locale, so "1,5" gives 1. Out of range, as "1e999", fails and leaves
// value as it was.
template <typename T>
bool ParseFloating(const std::string& text, T& value)
{
    const char* end = nullptr;
    const char* start = NumberStart(text, end);
    if (!start)
        return false;
    T parsed{};
    const auto result = std::from_chars(start, end, parsed, std::chars_format::general);
    if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

} // namespace

// Stops at the first character that is no digit, so "3.7" gives 3. ".5" passes NumberStart but has
// no leading digit for from_chars and fails, as does a number too large for int.
bool ParseInt(const std::string& text, int& value)
{
    const char* end = nullptr;
    const char* start = NumberStart(text, end);
    if (!start)
        return false;
    int parsed = 0;
    const auto result = std::from_chars(start, end, parsed, 10);
    if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

bool ParseFloat(const std::string& text, float& value)
{
    return ParseFloating(text, value);
}

bool ParseDouble(const std::string& text, double& value)
{
    return ParseFloating(text, value);
}

std::string FormatDouble(double value)
{
    char buffer[64];
    // Up to 16 significant digits without trailing zeros, so 0.1 gives "0.1". The longest result,
    // with sign, point and exponent, stays far below 64 characters, which is why the error code is
    // not looked at.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 16);
    return std::string(buffer, result.ptr);
}

bool IsWritableKey(const std::string& key)
{
    const QVector<uint> points = CodePoints(key);
    // The emptiness test has to come first, since front() needs an element; it refuses both an
    // empty key and one that is not UTF-8. An attribute named "xmlns" would be read back as a
    // namespace declaration, not as a key.
    if (points.isEmpty() || !IsNameStartChar(points.front()) || key == "xmlns")
        return false;
    for (const uint c : points)
        if (!IsNameChar(c))
            return false;
    return true;
}

bool IsWritableText(const std::string& text)
{
    const QVector<uint> points = CodePoints(text);
    // No code points from a text that has bytes means that it is not UTF-8. An empty text passes:
    // it is a valid attribute value.
    if (points.isEmpty() != text.empty())
        return false;
    for (const uint c : points)
        if (!IsXmlChar(c))
            return false;
    return true;
}

std::string FormatInt(int value)
{
    // The longest int, -2147483648, takes 11 characters.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

} // namespace devicesconfig

namespace {

// Printable in a log line whatever the bytes.
QString Shown(const std::string& text)
{
    // Bytes outside plain ASCII and control characters become %XX, so a newline shows as %0A;
    // blanks are kept for legibility.
    return QString::fromLatin1(QByteArray::fromStdString(text).toPercentEncoding(" "));
}

// Expects "serial" and then "attributes" as the first two children. On false the reader may stand
// on an unexpected child or already on the end of the device, which Load sorts out; serial and
// keys may be partly filled and are not to be used.
bool ReadDevice(QXmlStreamReader& reader, std::string& serial, DevicesConfigCache::KeyMap& keys)
{
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("serial"))
        return false;
    serial = reader.attributes().value(QLatin1String("value")).toString().toStdString();
    reader.skipCurrentElement();
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("attributes"))
        return false;
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        const std::string key = attribute.qualifiedName().toString().toStdString();
        if (!devicesconfig::IsWritableKey(key)) {
            // Both texts go into a single arg call: an encoded byte such as %1F contains "%1",
            // which a second chained call would take for a place marker.
            LogHub::Log(QStringLiteral("Device configuration: the key \"%1\" of serial \"%2\" is no XML name and "
                                       "could not be saved back; it is left out")
                            .arg(Shown(key), Shown(serial)),
                        false);
            continue;
        }
        keys[key] = attribute.value().toString().toStdString();
    }
    reader.skipCurrentElement();
    // A device with no usable key counts as incomplete. The length is in UTF-8 bytes, the same
    // measure SetString applies, so a serial accepted there is accepted here.
    return !keys.empty() && serial.size() <= DevicesConfigCache::kMaxSerialLength;
}

} // namespace

DevicesConfigCache& DevicesConfigCache::Instance()
{
    // Initialised once even when several threads arrive together, and the others wait until Load
    // is done. The cache is never deleted, so code running during program exit can still use it.
    static DevicesConfigCache* cache = [] {
        auto* made = new DevicesConfigCache("devicesConfig.xml");
        made->Load();
        return made;
    }();
    return *cache;
}

DevicesConfigCache::DevicesConfigCache(std::string fileName)
    : m_fileName(std::move(fileName))
{
}

DevicesConfigCache::~DevicesConfigCache() = default;

// Adds to the map without clearing it: a serial already present has its whole key set replaced,
// not merged. A file that cannot be opened changes nothing, and devices read before an XML error
// stay.
void DevicesConfigCache::Load()
{
    QFile file(QString::fromStdString(m_fileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement())
        return;
    // Held for the whole parse, so other threads do not see a half-loaded list.
    std::lock_guard<std::mutex> lock(m_mutex);
    while (reader.readNextStartElement()) {
        // Any other child of the root ends the loading; what follows it is not read.
        if (reader.name() != QLatin1String("device"))
            break;
        std::string serial;
        KeyMap keys;
        const bool complete = ReadDevice(reader, serial, keys);
        // Tested before storing, so a device cut off by a syntax error does not enter the map.
        if (reader.hasError())
            break;
        if (complete)
            m_attributes[serial] = std::move(keys);
        // To the end of this "device", whatever of it was read: first past
        // an unexpected child the reader stopped on, then past the rest.
        if (reader.isStartElement())
            reader.skipCurrentElement();
        // A device without children leaves the reader on its end tag already. One more skip from
        // there would run to the end of the root and lose the devices after it.
        if (!(reader.isEndElement() && reader.name() == QLatin1String("device")))
            reader.skipCurrentElement();
        if (reader.hasError())
            break;
    }
}

// The records parsed by GetDeviceConfig are left alone, so pointers handed out stay valid and keep
// the values first parsed.
void DevicesConfigCache::Reload()
{
    {
        // The scope ends the lock before Load, which takes the same mutex; a std::mutex must not
        // be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_attributes.clear();
    }
    Load();
}

bool DevicesConfigCache::Save()
{
    // QSaveFile writes to a temporary file that replaces the real one only on commit, so each
    // early return leaves the previous configuration in place.
    QSaveFile file(QString::fromStdString(m_fileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        // Keeps setters out while the map is written; released before the commit, so getters do
        // not wait for the disk.
        std::lock_guard<std::mutex> lock(m_mutex);
        QXmlStreamWriter writer(&file);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(4);
        writer.writeStartElement(QStringLiteral("main"));
        // The serial goes before the attributes, the order ReadDevice requires.
        for (const auto& device : m_attributes) {
            writer.writeStartElement(QStringLiteral("device"));
            writer.writeStartElement(QStringLiteral("serial"));
            writer.writeAttribute(QStringLiteral("value"), QString::fromStdString(device.first));
            writer.writeEndElement();
            writer.writeStartElement(QStringLiteral("attributes"));
            for (const auto& key : device.second)
                writer.writeAttribute(QString::fromStdString(key.first), QString::fromStdString(key.second));
            writer.writeEndElement();
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeCharacters(QStringLiteral("\n"));
        if (writer.hasError()) {
            file.cancelWriting();
            return false;
        }
    }
    if (!SafeCommit(file))
        return false;
    LogHub::Log(QStringLiteral("Device configuration saved to %1").arg(QString::fromStdString(m_fileName)), false);
    return true;
}

// Hands out a copy, which stays usable when another thread sets a key or reloads. Without a match
// keys is not touched.
bool DevicesConfigCache::FindAttributes(const char* serial, KeyMap& keys) const
{
    if (!serial)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_attributes.find(serial);
    if (found == m_attributes.end())
        return false;
    keys = found->second;
    return true;
}

bool DevicesConfigCache::GetString(const char* serial, const char* key, std::string& out) const
{
    if (!serial || !key)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // find rather than operator[], which would create an empty device for each unknown serial
    // asked about.
    const auto device = m_attributes.find(serial);
    if (device == m_attributes.end())
        return false;
    const auto value = device->second.find(key);
    if (value == device->second.end())
        return false;
    out = value->second;
    return true;
}

// On a missing or unreadable value *out is not written, so a caller can put its default there
// first. GetFloat, GetDouble and GetBool do the same.
bool DevicesConfigCache::GetInt(const char* serial, const char* key, int* out) const
{
    std::string text;
    int value = 0;
    if (!out || !GetString(serial, key, text) || !devicesconfig::ParseInt(text, value))
        return false;
    *out = value;
    return true;
}

bool DevicesConfigCache::GetFloat(const char* serial, const char* key, float* out) const
{
    std::string text;
    float value = 0.0f;
    if (!out || !GetString(serial, key, text) || !devicesconfig::ParseFloat(text, value))
        return false;
    *out = value;
    return true;
}

bool DevicesConfigCache::GetDouble(const char* serial, const char* key, double* out) const
{
    std::string text;
    double value = 0.0;
    if (!out || !GetString(serial, key, text) || !devicesconfig::ParseDouble(text, value))
        return false;
    *out = value;
    return true;
}

bool DevicesConfigCache::GetBool(const char* serial, const char* key, bool* out) const
{
    // Goes through a number: "0" and "0.0" are false, "0.5" is true, and the word "true" does not
    // parse, so the call fails.
    float value = 0.0f;
    if (!out || !GetFloat(serial, key, &value))
        return false;
    *out = value != 0.0f; // a NaN counts as true
    return true;
}

bool DevicesConfigCache::IsForced(const char* serial) const
{
    float value = 0.0f;
    // A missing or unreadable value counts as not forced.
    return GetFloat(serial, "forceValues", &value) && value != 0.0f;
}

// Changes the map only, not a DeviceConfig already parsed for the serial.
bool DevicesConfigCache::SetString(const char* serial, const char* key, const std::string& text)
{
    if (!serial || !key)
        return false;
    // All checks come before the lock and before operator[], which creates missing entries, so a
    // refused value leaves no empty device behind.
    if (!devicesconfig::IsWritableKey(key) || !devicesconfig::IsWritableText(serial)
        || std::strlen(serial) > kMaxSerialLength || !devicesconfig::IsWritableText(text)) {
        LogHub::Log(QStringLiteral("Device configuration: the key \"%1\" of serial \"%2\" cannot be saved as "
                                   "XML; it is not set")
                        .arg(Shown(key), Shown(serial)),
                    false);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_attributes[serial][key] = text;
    return true;
}

void DevicesConfigCache::SetInt(const char* serial, const char* key, int value)
{
    // The result is dropped: a refused key shows only in the log. The other typed setters do
    // likewise.
    SetString(serial, key, devicesconfig::FormatInt(value));
}

void DevicesConfigCache::SetFloat(const char* serial, const char* key, float value)
{
    // Widened to double first: 0.1f is stored as "0.1000000014901161", which reads back as the
    // same float.
    SetString(serial, key, devicesconfig::FormatDouble(static_cast<double>(value)));
}

void DevicesConfigCache::SetDouble(const char* serial, const char* key, double value)
{
    SetString(serial, key, devicesconfig::FormatDouble(value));
}

void DevicesConfigCache::SetBool(const char* serial, const char* key, bool value)
{
    // Numbers rather than words, because GetBool reads the text as a float.
    SetString(serial, key, value ? "1" : "0");
}

// Returns a record owned by the cache, or null when no group of the serial is complete. A failure
// is not remembered, so a later call parses again and can succeed once the keys have been set.
const DeviceConfig* DevicesConfigCache::GetDeviceConfig(const char* serial)
{
    if (!serial)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_records.find(serial);
        if (found != m_records.end())
            return found->second.get();
    }
    auto record = std::make_unique<DeviceConfig>();
    // Done without the lock, since Parse reads through GetDouble, which takes the same mutex and
    // would otherwise deadlock.
    record->Parse(*this, serial);
    if (!record->valid)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Another thread may have parsed the same serial meanwhile: the first
    // stored record stays, so pointers handed out never change.
    auto& stored = m_records[serial];
    // A slot just created by operator[] is null and is filled under the same lock, so no other
    // thread finds it empty.
    if (!stored)
        stored = std::move(record);
    return stored.get();
}

// The first use of Instance does the loading; calling this early just moves the file access to a
// chosen moment, and later calls do nothing.
void LoadDevicesConfig()
{
    DevicesConfigCache::Instance();
}

void ReloadDevicesConfig()
{
    DevicesConfigCache::Instance().Reload();
}

bool SaveDevicesConfig()
{
    return DevicesConfigCache::Instance().Save();
}

bool FindDeviceAttributes(const char* serial, DevicesConfigCache::KeyMap& keys)
{
    return DevicesConfigCache::Instance().FindAttributes(serial, keys);
}

bool GetDeviceConfigString(const char* serial, const char* key, std::string& out)
{
    return DevicesConfigCache::Instance().GetString(serial, key, out);
}

bool GetDeviceConfigInt(const char* serial, const char* key, int* out)
{
    return DevicesConfigCache::Instance().GetInt(serial, key, out);
}

bool GetDeviceConfigFloat(const char* serial, const char* key, float* out)
{
    return DevicesConfigCache::Instance().GetFloat(serial, key, out);
}

bool GetDeviceConfigDouble(const char* serial, const char* key, double* out)
{
    return DevicesConfigCache::Instance().GetDouble(serial, key, out);
}

bool GetDeviceConfigBool(const char* serial, const char* key, bool* out)
{
    return DevicesConfigCache::Instance().GetBool(serial, key, out);
}

bool IsDeviceConfigForced(const char* serial)
{
    return DevicesConfigCache::Instance().IsForced(serial);
}

// Gives no result: a caller that must know whether the text was accepted uses SetString on the
// cache.
void SetDeviceConfigString(const char* serial, const char* key, const std::string& text)
{
    DevicesConfigCache::Instance().SetString(serial, key, text);
}

void SetDeviceConfigInt(const char* serial, const char* key, int value)
{
    DevicesConfigCache::Instance().SetInt(serial, key, value);
}

void SetDeviceConfigFloat(const char* serial, const char* key, float value)
{
    DevicesConfigCache::Instance().SetFloat(serial, key, value);
}

void SetDeviceConfigDouble(const char* serial, const char* key, double value)
{
    DevicesConfigCache::Instance().SetDouble(serial, key, value);
}

void SetDeviceConfigBool(const char* serial, const char* key, bool value)
{
    DevicesConfigCache::Instance().SetBool(serial, key, value);
}

// The caller must not delete the record. It stays valid until the process ends, as the shared
// cache is not destroyed and its records are not removed here.
const DeviceConfig* GetDeviceConfig(const char* serial)
{
    return DevicesConfigCache::Instance().GetDeviceConfig(serial);
}
