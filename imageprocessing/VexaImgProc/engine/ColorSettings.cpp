/*
 * Keeps the colour adjustments as sixteen floats plus a tone curve and levels, with a saved copy
 * of each, and turns them into filter JSON for the processors. Setters change the current values,
 * SaveState and Restore copy the whole set one way or the other, and the comparison methods check
 * the current values against saved, default or no-op ones. ProcessColor and ProcessImage build
 * their JSON at call time, so they use the latest values. FromFilterJson and ReadBinary load a
 * state under the mutex and save it on success.
 */
#include "imageprocessing/VexaImgProc/engine/ColorSettings.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <cmath>
#include <cstring>

namespace VexaImgProc {

namespace {

using P = ColorParameters;

// Float equality that counts NaN as a difference.
bool Differ(float a, float b)
{
    return !(a == b);
}

bool AnyDiffer(const ColorParameters& a, const ColorParameters& b, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        if (Differ(a.values[i], b.values[i]))
            return true;
    return false;
}

// Compares the bits the flags name; the levels and curve bits go to them.
template <typename LevelsTest, typename CurveTest>
bool CompareByFlags(unsigned flags, const ColorParameters& a, const ColorParameters& b, LevelsTest levels,
                    CurveTest curve)
{
    // Ties one flag bit to a run of floats: one for a scalar, three for a colour.
    struct Bit
    {
        unsigned flag;
        int first;
        int count;
    };
    static const Bit bits[] = {
        {0x1, P::Brightness, 1},  {0x2, P::Contrast, 1},    {0x4, P::Saturation, 1}, {0x8, P::Vibrance, 1},
        {0x10, P::Sharpness, 1},  {0x80, P::Temperature, 1}, {0x100, P::Tint, 1},    {0x20, P::WhitePoint, 3},
        {0x40, P::BlackPoint, 3}, {0x800, P::Background, 3},
    };
    for (const Bit& bit : bits)
        if ((flags & bit.flag) && AnyDiffer(a, b, bit.first, bit.count))
            return true;
    // Levels and curve live outside the float array, so the caller supplies their tests; each runs
    // only if its bit is set and nothing earlier differed.
    if ((flags & 0x200) && levels())
        return true;
    if ((flags & 0x400) && curve())
        return true;
    return false;
}

QJsonObject LevelsChannelJson(const LevelsChannel& channel)
{
    return QJsonObject{
        {"input", QJsonObject{{"black", channel.inBlack}, {"white", channel.inWhite}}},
        {"output", QJsonObject{{"black", channel.outBlack}, {"white", channel.outWhite}}},
        {"gamma", double(channel.gamma)},
    };
}

QJsonArray Triple(const ColorParameters& p, int first)
{
    return QJsonArray{double(p.values[first]), double(p.values[first + 1]), double(p.values[first + 2])};
}

// The first three numbers of a required array; throws like the JSON
// library for a missing or mistyped key, false for fewer than three.
bool ReadTriple(const nlohmann::json& document, const char* key, float out[3])
{
    const nlohmann::json& array = document.at(key);
    if (!array.is_array() || array.size() < 3)
        return false;
    // A mistyped element throws with out partly filled, so the caller passes a scratch array, not
    // the live values.
    for (int i = 0; i < 3; ++i)
        out[i] = array.at(i).get<float>();
    return true;
}

} // namespace

ColorParameters ColorParameters::Defaults()
{
    // Because sharpness is 0.1 here and 0 in NoOp, fresh settings count as modified for bit 0x10
    // in IsModified, but not in IsModifiedFromDefaults.
    ColorParameters p = NoOp();
    p.values[Sharpness] = 0.1f;
    return p;
}

ColorParameters ColorParameters::NoOp()
{
    ColorParameters p;
    p.values.fill(0.0f);
    for (int i = 0; i < 3; ++i) {
        p.values[WhitePoint + i] = 1.0f;
        p.values[Background + i] = 1.0f;
    }
    return p;
}

// Current and saved values start equal, so a new object has no unsaved changes. The engine is not
// owned and must outlive calls to ProcessImage.
ColorSettings::ColorSettings(ImgProcLib* engine)
    : m_engine(engine)
    , m_current(ColorParameters::Defaults())
    , m_saved(ColorParameters::Defaults())
    , m_curve(std::make_shared<Curve>())
    , m_levels(std::make_shared<Levels>())
{
    m_curve->Reset();
    m_levels->Reset();
}

ColorSettings::~ColorSettings()
{
    m_colorProcessor.reset();
    m_imageProcessor.reset();
}

// The index is that of the red component, with green and blue right after it.
QColor ColorSettings::ColorAt(int index) const
{
    return QColor::fromRgbF(m_current.values[index], m_current.values[index + 1], m_current.values[index + 2]);
}

void ColorSettings::SetColorAt(int index, const QColor& color)
{
    m_current.values[index] = float(color.redF());
    m_current.values[index + 1] = float(color.greenF());
    m_current.values[index + 2] = float(color.blueF());
}

QColor ColorSettings::GetWhitePoint() const { return ColorAt(P::WhitePoint); }
void ColorSettings::SetWhitePoint(const QColor& color) { SetColorAt(P::WhitePoint, color); }
QColor ColorSettings::GetBlackPoint() const { return ColorAt(P::BlackPoint); }
void ColorSettings::SetBlackPoint(const QColor& color) { SetColorAt(P::BlackPoint, color); }
QColor ColorSettings::GetBackgroundColor() const { return ColorAt(P::Background); }
void ColorSettings::SetAdjustmentColor(const QColor& color) { SetColorAt(P::Background, color); }
// The balance is applied once, when the colour is stored; later changes to the adjustments do not
// recompute it.
void ColorSettings::SetWhitePointBalanced(const QColor& color) { SetWhitePoint(ProcessColor(color)); }
void ColorSettings::SetBlackPointBalanced(const QColor& color) { SetBlackPoint(ProcessColor(color)); }
void ColorSettings::SetAdjustmentColorBalanced(const QColor& color) { SetAdjustmentColor(ProcessColor(color)); }

QColor ColorSettings::GetAdjustmentColor() const
{
    if (!m_colorProcessor)
        return GetBackgroundColor();
    return m_colorProcessor->ProcessColor(GetBackgroundColor(), ToFilterJson(true, false, false));
}

QColor ColorSettings::ProcessColor(const QColor& color) const
{
    if (!m_colorProcessor)
        return color;
    return m_colorProcessor->ProcessColor(color, ToFilterJson(false, true, true));
}

bool ColorSettings::ProcessImage(cv::Mat& image, bool sharpen)
{
    if (!m_imageProcessor)
        return false;
    // The order of the three sets matters: balance and the rest without levels and curves, then
    // levels and curves alone, then everything skipped.
    if (!m_imageProcessor->SetParameters(ToFilterJson(false, false, true), ToFilterJson(true, true, false),
                                         ToFilterJson(true, true, true)))
        return false;
    // The crop is in fractions; offsets scale by size minus one, extents by the full size. With
    // 1000 columns, x 0.25 and width 0.5 give int(249.75) = 249 and 500, so columns 249 to 748.
    const QRectF crop = m_engine ? m_engine->GetTransform().GetCropRect() : QRectF(0, 0, 1, 1);
    const double columns = image.cols;
    const double rows = image.rows;
    // The processor works in whole pixels: each value is truncated.
    const cv::Rect region(int(crop.x() * (columns - 1)), int(crop.y() * (rows - 1)), int(crop.width() * columns),
                          int(crop.height() * rows));
    // The flag says the preview shader sharpens the shown frame, so the
    // filter's own sharpening stage must stay out then: one pass either way.
    return m_imageProcessor->Process(image, sharpen, region);
}

// Takes ownership: the previous processor is deleted, and pointers to it from GetImageProcessor
// become invalid. Null leaves none, and ProcessImage then returns false.
void ColorSettings::SetImageProcessor(IImageProcessor* processor)
{
    m_imageProcessor.reset(processor);
}

void ColorSettings::SetColorProcessor(IColorProcessor* processor)
{
    m_colorProcessor.reset(processor);
}

// The curve and levels keep their saved copies too, so Restore can undo a Reset.
void ColorSettings::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    m_current = ColorParameters::Defaults();
    m_curve->Reset();
    m_levels->Reset();
}

// Floats, curve and levels are saved under one lock so that Restore brings back a matching set.
// The mutex has to be recursive because FromFilterJson and ReadBinary call this while holding it.
void ColorSettings::SaveState()
{
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    m_saved = m_current;
    m_curve->SaveState();
    m_levels->SaveState();
}

void ColorSettings::Restore()
{
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    m_current = m_saved;
    m_curve->Restore();
    m_levels->Restore();
}

bool ColorSettings::HasChanges(unsigned flags) const
{
    return CompareByFlags(
        flags, m_current, m_saved, [this] { return m_levels->HasChanges(); }, [this] { return m_curve->HasChanges(); });
}

bool ColorSettings::IsModified(unsigned flags) const
{
    return CompareByFlags(
        flags, m_current, ColorParameters::NoOp(), [this] { return m_levels->IsModified(); },
        [this] { return m_curve->IsModified(); });
}

bool ColorSettings::IsModifiedFromDefaults() const
{
    const ColorParameters defaults = ColorParameters::Defaults();
    // This compares bytes, not numbers: -0.0 differs from 0.0, and a NaN matches one with the same
    // bits. CompareByFlags decides both cases the other way.
    return m_levels->IsModified() || m_curve->IsModified() ||
           std::memcmp(m_current.values.data(), defaults.values.data(), sizeof(float) * P::Count) != 0;
}

bool ColorSettings::HasUnsavedChanges() const
{
    return m_levels->HasChanges() || m_curve->HasChanges() ||
           std::memcmp(m_current.values.data(), m_saved.values.data(), sizeof(float) * P::Count) != 0;
}

// The flags are written next to the values and remove none of them. The text has no "background"
// key, which FromFilterJson requires, so it cannot be loaded back as it stands.
std::string ColorSettings::ToFilterJson(bool skipBalance, bool skipRest, bool skipLevelsCurves) const
{
    QJsonArray curves;
    for (const auto& point : m_curve->GetPoints())
        curves.append(QJsonArray{double(point.x), double(point.y)});
    const QJsonObject levels{
        {"red", LevelsChannelJson(m_levels->Channel(0))},
        {"green", LevelsChannelJson(m_levels->Channel(1))},
        {"blue", LevelsChannelJson(m_levels->Channel(2))},
        {"rgb", LevelsChannelJson(m_levels->Channel(3))},
    };
    const QJsonObject filter{
        {"skipBalance", skipBalance},
        {"skipRest", skipRest},
        {"skipLevelsCurves", skipLevelsCurves},
        {"sharpness", double(GetSharpness())},
        {"tint", double(GetTint())},
        {"temperature", double(GetTemperature())},
        {"brightness", double(GetBrightness())},
        {"contrast", double(GetContrast())},
        {"saturation", double(GetSaturation())},
        {"vibrance", double(GetVibrance())},
        {"whitePoint", Triple(m_current, P::WhitePoint)},
        {"blackPoint", Triple(m_current, P::BlackPoint)},
        {"curves", curves},
        {"levels", levels},
    };
    return QJsonDocument(filter).toJson(QJsonDocument::Indented).toStdString();
}

bool ColorSettings::FromFilterJson(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
        return false;
    try {
        if (!document.is_object())
            return false;
        static const std::pair<const char*, int> scalars[] = {
            {"tint", P::Tint},         {"temperature", P::Temperature}, {"brightness", P::Brightness},
            {"contrast", P::Contrast}, {"saturation", P::Saturation},   {"vibrance", P::Vibrance},
            {"sharpness", P::Sharpness},
        };
        // Each value goes live as soon as it is read. If "contrast" is missing, tint, temperature
        // and brightness are already replaced, while contrast and what follows keep their old
        // values.
        for (const auto& scalar : scalars)
            m_current.values[scalar.second] = document.at(scalar.first).get<float>();
        float triple[3];
        if (!ReadTriple(document, "whitePoint", triple))
            return false;
        std::copy(triple, triple + 3, m_current.values.begin() + P::WhitePoint);
        if (!ReadTriple(document, "blackPoint", triple))
            return false;
        std::copy(triple, triple + 3, m_current.values.begin() + P::BlackPoint);
        const nlohmann::json& background = document.at("background");
        if (!background.is_array() || background.size() < 3)
            return false;
        // The background is given as integers from 0 to 255, unlike the fractions of the two
        // points above: 51 is stored as 0.2.
        SetAdjustmentColor(QColor(background.at(0).get<int>(), background.at(1).get<int>(),
                                  background.at(2).get<int>()));
        // The curve parses text itself, so the nested value is dumped back to text. It is replaced
        // whole or not at all.
        if (!m_curve->FromJson(document.at("curves").dump()))
            return false;
        if (!m_levels->FromJson(document.at("levels").dump()))
            return false;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    // Curve::FromJson does not save, so this call brings the saved floats and curve in line with
    // the levels, which have saved themselves.
    SaveState();
    return true;
}

// The floats are little-endian, while curve and levels use a big-endian data stream with 8-byte
// floats. With four curve points the record takes 64 + 960 + (8 + 4 * 16) + 4 * 24 = 1192 bytes.
bool ColorSettings::WriteBinary(QIODevice* device) const
{
    if (device == nullptr || !device->isOpen())
        return false;
    char block[sizeof(float) * P::Count];
    for (int i = 0; i < P::Count; ++i)
        qToLittleEndian(m_current.values[i], block + i * sizeof(float));
    device->write(block, sizeof(block));
    device->write(QByteArray(ReservedBytes, '\0'));
    return m_curve->Write(device) && m_levels->Write(device);
}

bool ColorSettings::ReadBinary(QIODevice* device)
{
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    if (device == nullptr || !device->isOpen())
        return false;
    char block[sizeof(float) * P::Count] = {};
    device->read(block, sizeof(block));
    for (int i = 0; i < P::Count; ++i)
        m_current.values[i] = qFromLittleEndian<float>(block + i * sizeof(float));
    // Moves past the reserved block; the curve's count follows it, at byte 1024 of the record.
    device->read(ReservedBytes);
    // The curve is read before the levels, in the order WriteBinary uses. On failure the new
    // floats stay current but unsaved.
    if (!m_curve->Read(device) || !m_levels->Read(device))
        return false;
    SaveState();
    return true;
}

} // namespace VexaImgProc
