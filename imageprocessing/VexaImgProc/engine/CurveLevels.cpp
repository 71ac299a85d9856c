/*
 * Keeps a tone curve and four channels of levels, each with a current and a saved copy, and
 * converts them to and from JSON text and a binary stream. Edits and loads write the current copy,
 * and HasChanges compares it with the saved one. After a successful load the levels save
 * themselves, while the curve leaves that to its caller. Neither class locks; ColorSettings
 * provides the mutex for shared use.
 */
#include "imageprocessing/VexaImgProc/engine/CurveLevels.h"

#include <QDataStream>
#include <QIODevice>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace VexaImgProc {

namespace {

bool IsOpen(const QIODevice* device)
{
    return device != nullptr && device->isOpen();
}

// Order counts, so the same points in another sequence differ. NaN is unequal even to itself, so a
// curve holding one reports changes right after SaveState.
bool SamePoints(const std::vector<vfilter::CurvePoint>& a, const std::vector<vfilter::CurvePoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].x == b[i].x) || !(a[i].y == b[i].y))
            return false;
    return true;
}

// A number, with true and false read as 1 and 0; throws on other types.
float NumberOf(const nlohmann::json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1.0f : 0.0f;
    return value.get<float>();
}

// The position is the channel index of Levels::Channel, so the order must stay as it is.
const char* const kChannelKeys[Levels::ChannelCount] = {"red", "green", "blue", "rgb"};

} // namespace

// Copying m_current into m_saved relies on m_current being declared first in the class.
Curve::Curve()
    : m_current(vfilter::MakeDefaultCurvePoints())
    , m_saved(m_current)
{
}

void Curve::SetPoints(std::vector<vfilter::CurvePoint> points)
{
    // Points with equal x keep their given order: (0.5, 0.2), (0, 0), (0.5, 0.8) becomes (0, 0),
    // (0.5, 0.2), (0.5, 0.8). No x may be NaN, as the comparison would then give no valid
    // ordering.
    std::stable_sort(points.begin(), points.end(),
                     [](const vfilter::CurvePoint& a, const vfilter::CurvePoint& b) { return a.x < b.x; });
    m_current = std::move(points);
}

void Curve::Reset()
{
    m_current = vfilter::MakeDefaultCurvePoints();
}

void Curve::SaveState()
{
    m_saved = m_current;
}

void Curve::Restore()
{
    m_current = m_saved;
}

bool Curve::HasChanges() const
{
    return !SamePoints(m_current, m_saved);
}

bool Curve::IsModified() const
{
    return !SamePoints(m_current, vfilter::MakeDefaultCurvePoints());
}

bool Curve::FromJson(const std::string& text)
{
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    // A failed parse ends here too, since its discarded result is not an array. An empty array
    // passes and gives a curve without points.
    if (!document.is_array())
        return false;
    // Collected apart from m_current so that a bad later element leaves the old curve whole.
    std::vector<vfilter::CurvePoint> points;
    points.reserve(document.size());
    try {
        for (const auto& element : document) {
            if (!element.is_array() || element.size() < 2)
                return false;
            points.push_back({NumberOf(element.at(0)), NumberOf(element.at(1))});
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    m_current = std::move(points);
    return true;
}

bool Curve::Read(QIODevice* device)
{
    if (!IsOpen(device))
        return false;
    m_current.clear();
    QDataStream stream(device);
    qint64 count = 0;
    stream >> count;
    // Each point takes 16 bytes; a count beyond what is left is cut there so
    // a damaged record cannot ask for an arbitrary allocation.
    const qint64 available = device->isSequential() ? 0 : std::max<qint64>(0, device->size() - device->pos());
    // With 40 bytes left and a count of 5, 40 / 16 = 2 points are read. A sequential device has no
    // usable size, so the cap there is 1048576 points. A negative count becomes 0 on the next
    // line.
    const qint64 limit = device->isSequential() ? std::min<qint64>(count, 1 << 20) : available / 16;
    count = std::max<qint64>(0, std::min(count, limit));
    m_current.reserve(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        stream >> x >> y;
        m_current.push_back({x, y});
    }
    return true;
}

bool Curve::Write(QIODevice* device) const
{
    if (!IsOpen(device))
        return false;
    QDataStream stream(device);
    stream << static_cast<qint64>(m_current.size());
    for (const auto& point : m_current)
        stream << point.x << point.y;
    return true;
}

bool LevelsChannel::operator==(const LevelsChannel& other) const
{
    return gamma == other.gamma && inBlack == other.inBlack && inWhite == other.inWhite &&
           outBlack == other.outBlack && outWhite == other.outWhite;
}

// The reference points into the current copy, so edits through it take effect at once and show up
// in HasChanges.
LevelsChannel& Levels::Channel(int index)
{
    return m_current[index >= 0 && index <= 2 ? index : 3];
}

const LevelsChannel& Levels::Channel(int index) const
{
    return m_current[index >= 0 && index <= 2 ? index : 3];
}

void Levels::Reset()
{
    m_current.fill(LevelsChannel{});
}

void Levels::SaveState()
{
    m_saved = m_current;
}

void Levels::Restore()
{
    m_current = m_saved;
}

bool Levels::HasChanges() const
{
    return m_current != m_saved;
}

bool Levels::IsModified() const
{
    for (const auto& channel : m_current)
        if (channel != LevelsChannel{})
            return true;
    return false;
}

bool Levels::FromJson(const std::string& text)
{
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return false;
    try {
        for (int index = 0; index < ChannelCount; ++index) {
            const nlohmann::json& source = document.at(kChannelKeys[index]);
            // Values go straight into the live channel: if "output" is missing, gamma and both
            // input points are already replaced.
            LevelsChannel& target = m_current[index];
            target.gamma = NumberOf(source.at("gamma"));
            target.inBlack = source.at("input").at("black").get<int>();
            target.inWhite = source.at("input").at("white").get<int>();
            target.outBlack = source.at("output").at("black").get<int>();
            target.outWhite = source.at("output").at("white").get<int>();
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    SaveState();
    return true;
}

bool Levels::Read(QIODevice* device)
{
    if (!IsOpen(device))
        return false;
    QDataStream stream(device);
    for (auto& channel : m_current) {
        qint32 inBlack = 0, inWhite = 0, outBlack = 0, outWhite = 0;
        float gamma = 0.0f;
        stream >> gamma >> inBlack >> inWhite >> outBlack >> outWhite;
        // The braces fill the fields in declaration order, so reordering LevelsChannel would mix
        // up the values.
        channel = {gamma, inBlack, inWhite, outBlack, outWhite};
    }
    SaveState();
    return true;
}

bool Levels::Write(QIODevice* device) const
{
    if (!IsOpen(device))
        return false;
    QDataStream stream(device);
    // The casts fix each point at 32 bits, as Read expects; a channel takes 8 + 4 * 4 = 24 bytes.
    for (const auto& channel : m_current)
        stream << channel.gamma << qint32(channel.inBlack) << qint32(channel.inWhite) << qint32(channel.outBlack)
               << qint32(channel.outWhite);
    return true;
}

} // namespace VexaImgProc
