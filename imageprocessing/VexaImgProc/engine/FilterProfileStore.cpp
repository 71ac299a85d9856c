/*
 * Keeps named filter profiles as objects inside one JSON document in memory, and writes that
 * document to a file whenever a profile is saved or removed. Saving copies the engine's settings
 * chosen by a bit mask into a profile; applying pushes them back through the setters of the colour
 * settings, transform and mask painter. Both directions share the tables of bits, keys and member
 * pointers below. The document also holds a change flag under a reserved key, which profile names
 * and lookups leave out. A file path has to be set before anything reaches the disk.
 */
#include "imageprocessing/VexaImgProc/engine/FilterProfileStore.h"

#include "imageprocessing/VexaImgProc/engine/DefinedNumbers.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace VexaImgProc {

namespace {

using numbers::ToFloat;
using numbers::ToInt;

const char* const kLevelsChannelKeys[] = {"red", "green", "blue", "rgb"};
// Runs parallel to kLevelsChannelKeys, so both must keep the same order: "red" goes with channel 0
// and "rgb" with -1.
const int kLevelsChannelIndex[] = {0, 1, 2, -1};

// A missing value or one that is not a number reads as 0.
float FloatOf(const QJsonValue& value)
{
    return ToFloat(value.toDouble());
}

// Fractions are cut off, so 3.9 gives 3. A missing value gives 0, and so does a JSON true, which
// is not a number; the flip and square items therefore have to be stored as numbers.
int IntOf(const QJsonValue& value)
{
    return ToInt(value.toDouble());
}

// Keeps the alpha channel, which the plain colour name would lose: opaque white becomes
// "#ffffffff".
QString ColorText(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

// The colour-settings numbers, in the order a profile lists them.
struct NumberItem
{
    unsigned bit;
    const char* key;
    // Pointers to members let one loop save and one loop apply every row of a table.
    float (ColorSettings::*get)() const;
    void (ColorSettings::*set)(float);
};

// Each key has to equal ProcessingTypesName of its bit, since GetProfileMask looks items up by
// that name. A new row also needs its bit in kProfileItems to show up in the mask.
const NumberItem kLeadingNumbers[] = {
    {ProcessingBrightness, "brightness", &ColorSettings::GetBrightness, &ColorSettings::SetBrightness},
    {ProcessingContrast, "contrast", &ColorSettings::GetContrast, &ColorSettings::SetContrast},
    {ProcessingSaturation, "saturation", &ColorSettings::GetSaturation, &ColorSettings::SetSaturation},
    {ProcessingVibrance, "vibrance", &ColorSettings::GetVibrance, &ColorSettings::SetVibrance},
    {ProcessingSharpness, "sharpness", &ColorSettings::GetSharpness, &ColorSettings::SetSharpness},
};

const NumberItem kTrailingNumbers[] = {
    {ProcessingWhiteBalance, "whitebalance", &ColorSettings::GetTemperature, &ColorSettings::SetTemperature},
    {ProcessingTint, "tint", &ColorSettings::GetTint, &ColorSettings::SetTint},
};

struct ColorItem
{
    unsigned bit;
    const char* key;
    QColor (ColorSettings::*get)() const;
    void (ColorSettings::*set)(const QColor&);
};

const ColorItem kColors[] = {
    {ProcessingWhitePoint, "whitepoint", &ColorSettings::GetWhitePoint, &ColorSettings::SetWhitePoint},
    {ProcessingBlackPoint, "blackpoint", &ColorSettings::GetBlackPoint, &ColorSettings::SetBlackPoint},
};

// Kept out of kColors because it is applied after the levels and curves. It is read through
// GetBackgroundColor but set through SetAdjustmentColor.
const ColorItem kBackground = {ProcessingBackground, "background", &ColorSettings::GetBackgroundColor,
                               &ColorSettings::SetAdjustmentColor};

// Every item a profile can hold, for the profile mask; its key is the
// item's name.
const unsigned kProfileItems[] = {
    ProcessingBrightness, ProcessingContrast, ProcessingSaturation, ProcessingVibrance, ProcessingSharpness,
    ProcessingWhitePoint, ProcessingBlackPoint, ProcessingWhiteBalance, ProcessingTint, ProcessingLevels,
    ProcessingCurves, ProcessingBackground, ProcessingCropRect, ProcessingHorFlip, ProcessingVerFlip,
    ProcessingRotation, ProcessingFitToSquare, ProcessingPaintBrush,
};

QJsonArray PointObjects(const std::vector<QPointF>& points)
{
    QJsonArray array;
    for (const QPointF& point : points)
        array.append(QJsonObject{{"x", point.x()}, {"y", point.y()}});
    return array;
}

QJsonObject LevelsObject(const Levels& levels)
{
    QJsonObject object;
    for (int i = 0; i < 4; ++i) {
        const LevelsChannel& channel = levels.Channel(kLevelsChannelIndex[i]);
        object.insert(kLevelsChannelKeys[i], QJsonObject{{"gamma", static_cast<double>(channel.gamma)},
                                                         {"inblack", channel.inBlack},
                                                         {"inwhite", channel.inWhite},
                                                         {"outblack", channel.outBlack},
                                                         {"outwhite", channel.outWhite}});
    }
    return object;
}

// The layout written here is the one StrokesOf reads back: colour, radius and points under the
// same keys.
QJsonObject PaintbrushObject(const BrushStrokes& strokes)
{
    QJsonArray polylines;
    for (const BrushStroke& stroke : strokes)
        polylines.append(QJsonObject{{"color", ColorText(QColor::fromRgba(static_cast<QRgb>(stroke.color)))},
                                     {"radius", static_cast<double>(stroke.brushRadius)},
                                     {"points", PointObjects(stroke.points)}});
    return QJsonObject{{"polylines", polylines}};
}

// Anything but an array of polylines gives no strokes. An element that is not an object still adds
// a stroke, with no points and a radius of 0.
BrushStrokes StrokesOf(const QJsonValue& paintbrush)
{
    BrushStrokes strokes;
    const QJsonValue polylines = paintbrush.toObject().value("polylines");
    if (!polylines.isArray())
        return strokes;
    for (const QJsonValue& element : polylines.toArray()) {
        const QJsonObject object = element.toObject();
        BrushStroke stroke;
        stroke.color = static_cast<uint32_t>(QColor(object.value("color").toString()).rgba());
        const QJsonValue points = object.value("points");
        if (points.isArray())
            for (const QJsonValue& point : points.toArray())
                stroke.points.emplace_back(static_cast<double>(FloatOf(point.toObject().value("x"))),
                                           static_cast<double>(FloatOf(point.toObject().value("y"))));
        stroke.brushRadius = FloatOf(object.value("radius"));
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

} // namespace

FilterProfileStore::FilterProfileStore(ImgProcLib* engine)
    : m_flagKey(QStringLiteral("WasChanged"))
    , m_engine(engine)
{
}

// An existing file replaces the document in memory. For a new path the current document is written
// out instead, so profiles already in memory carry over to it.
void FilterProfileStore::SetFilePath(const QString& path)
{
    m_filePath = path;
    if (QFile::exists(path))
        LoadFile();
    else
        SaveFile();
}

// The document is replaced only after the text has parsed, so an unreadable or broken file leaves
// the current profiles in place.
bool FilterProfileStore::LoadFile()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    // Valid JSON whose top level is an array counts as a document without profiles.
    m_document = document.isObject() ? document.object() : QJsonObject();
    return true;
}

bool FilterProfileStore::SaveFile()
{
    if (m_filePath.isEmpty())
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The document goes out as it stands, with the change flag if that is set; ToJsonBytes is the
    // variant that leaves it out.
    const QByteArray bytes = QJsonDocument(m_document).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size())
        return false; // QSaveFile drops the temporary; the old file stays
    return SafeCommit(file);
}

void FilterProfileStore::SaveProfile(const QString& name, unsigned mask)
{
    // A profile of this name would overwrite the change flag.
    if (name == m_flagKey)
        return;
    // Stays empty for a mask of 0 or without an engine, and is still stored under its name.
    QJsonObject profile;
    if (mask != 0 && m_engine) {
        const ColorSettings& colors = m_engine->GetColorSettings();
        const ImageTransform& transform = m_engine->GetTransform();
        const TransformState& state = transform.Current();
        const auto wanted = [mask](unsigned bit) { return (mask & bit) != 0; };
        for (const NumberItem& item : kLeadingNumbers)
            if (wanted(item.bit))
                profile.insert(item.key, static_cast<double>((colors.*item.get)()));
        for (const ColorItem& item : kColors)
            if (wanted(item.bit))
                profile.insert(item.key, ColorText((colors.*item.get)()));
        for (const NumberItem& item : kTrailingNumbers)
            if (wanted(item.bit))
                profile.insert(item.key, static_cast<double>((colors.*item.get)()));
        if (wanted(ProcessingLevels))
            profile.insert("levels", LevelsObject(*colors.GetLevels()));
        if (wanted(ProcessingCurves)) {
            // Curve points are widened to QPointF so that they share PointObjects with the
            // strokes.
            std::vector<QPointF> points;
            for (const vfilter::CurvePoint& point : colors.GetCurve()->GetPoints())
                points.emplace_back(static_cast<double>(point.x), static_cast<double>(point.y));
            profile.insert("curves", QJsonObject{{"points", PointObjects(points)}});
        }
        if (wanted(ProcessingBackground))
            profile.insert(kBackground.key, ColorText((colors.*kBackground.get)()));
        if (wanted(ProcessingCropRect)) {
            const QRectF crop = transform.GetCropRect();
            profile.insert("croprect", QJsonObject{{"x", crop.x()},
                                                   {"y", crop.y()},
                                                   {"width", crop.width()},
                                                   {"height", crop.height()}});
        }
        if (wanted(ProcessingHorFlip))
            profile.insert("horflip", state.mirror);
        if (wanted(ProcessingVerFlip))
            profile.insert("verflip", state.upsideDown);
        if (wanted(ProcessingRotation))
            profile.insert("rotation", state.rotation);
        if (wanted(ProcessingFitToSquare))
            profile.insert("fittosquare", state.fitToSquare);
        if (wanted(ProcessingPaintBrush))
            profile.insert("paintbrush", PaintbrushObject(m_engine->GetMaskPainter().GetStrokes()));
    }
    // Replaces a profile of the same name as a whole: items outside the mask are dropped from it,
    // not merged.
    m_document.insert(name, profile);
    SaveFile();
}

// Items that are not taken keep the engine's current value, except for the strokes. With quiet
// set, the settings change but none of the three parts saves its state.
void FilterProfileStore::ApplyProfile(const QString& name, bool quiet, unsigned mask)
{
    if (!m_engine || name == m_flagKey || !m_document.contains(name))
        return;
    const QJsonObject profile = m_document.value(name).toObject();
    // An item needs both its mask bit and its key. A mask of brightness and contrast on a profile
    // holding only "contrast" changes the contrast and leaves the brightness alone.
    const auto taken = [&](unsigned bit, const char* key) { return (mask & bit) != 0 && profile.contains(key); };
    ColorSettings& colors = m_engine->GetColorSettings();
    ImageTransform& transform = m_engine->GetTransform();
    LegacyBinder& binder = m_engine->GetLegacyBinder();

    for (const NumberItem& item : kLeadingNumbers)
        if (taken(item.bit, item.key))
            (colors.*item.set)(FloatOf(profile.value(item.key)));
    // Colours not taken are set again from their current value, so every
    // colour passes through QColor the same way.
    for (const ColorItem& item : kColors)
        (colors.*item.set)(taken(item.bit, item.key) ? QColor(profile.value(item.key).toString())
                                                     : (colors.*item.get)());
    for (const NumberItem& item : kTrailingNumbers)
        if (taken(item.bit, item.key))
            (colors.*item.set)(FloatOf(profile.value(item.key)));
    if (taken(ProcessingLevels, "levels")) {
        const QJsonObject levels = profile.value("levels").toObject();
        for (int i = 0; i < 4; ++i) {
            // Once levels are taken, all four channels are overwritten. A channel missing from the
            // profile reads as an empty object, which sets its five numbers to 0.
            const QJsonObject source = levels.value(kLevelsChannelKeys[i]).toObject();
            LevelsChannel& channel = colors.GetLevels()->Channel(kLevelsChannelIndex[i]);
            channel.gamma = FloatOf(source.value("gamma"));
            channel.inBlack = IntOf(source.value("inblack"));
            channel.inWhite = IntOf(source.value("inwhite"));
            channel.outBlack = IntOf(source.value("outblack"));
            channel.outWhite = IntOf(source.value("outwhite"));
        }
        // Sent after the loop, so listeners find all four channels updated.
        emit binder.SignalUpdateLevelsFromLib();
    }
    if (taken(ProcessingCurves, "curves")) {
        // Stays empty when the profile has no point array, and the empty list is then what the
        // curve receives.
        std::vector<vfilter::CurvePoint> points;
        const QJsonValue source = profile.value("curves").toObject().value("points");
        if (source.isArray())
            for (const QJsonValue& point : source.toArray())
                points.push_back({FloatOf(point.toObject().value("x")), FloatOf(point.toObject().value("y"))});
        colors.GetCurve()->SetPoints(std::move(points));
        emit binder.SignalUpdateCurvesFromLib();
    }
    colors.SetAdjustmentColor(taken(kBackground.bit, kBackground.key)
                                  ? QColor(profile.value(kBackground.key).toString())
                                  : colors.GetBackgroundColor());

    // A copy, not a reference: the setters below change the transform, while the fallbacks must
    // still give the values from before the first of them.
    const TransformState state = transform.Current();
    QRectF crop = transform.GetCropRect();
    if (taken(ProcessingCropRect, "croprect")) {
        const QJsonObject rect = profile.value("croprect").toObject();
        crop = QRectF(rect.value("x").toDouble(), rect.value("y").toDouble(), rect.value("width").toDouble(),
                      rect.value("height").toDouble());
    }
    // The transform setters run even for items not taken, which then get their current value
    // again.
    transform.SetCropRect(crop);
    transform.SetMirror(taken(ProcessingHorFlip, "horflip") ? IntOf(profile.value("horflip")) != 0
                                                             : state.mirror != 0);
    transform.SetUpsideDown(taken(ProcessingVerFlip, "verflip") ? IntOf(profile.value("verflip")) != 0
                                                                 : state.upsideDown != 0);
    transform.SetRotation(taken(ProcessingRotation, "rotation") ? IntOf(profile.value("rotation")) : state.rotation);
    transform.SetFitToSquare(taken(ProcessingFitToSquare, "fittosquare") ? IntOf(profile.value("fittosquare")) != 0
                                                                         : state.fitToSquare != 0);

    // A profile without strokes removes the strokes of the series.
    MaskPainter& painter = m_engine->GetMaskPainter();
    if (taken(ProcessingPaintBrush, "paintbrush")) {
        painter.SetStrokes(StrokesOf(profile.value("paintbrush")));
        painter.Redraw();
        painter.TakeSnapshot();
    } else {
        painter.Clear();
    }
    // Reached only after every part has been changed, so the saved states belong together.
    if (!quiet) {
        painter.SaveState();
        colors.SaveState();
        transform.SaveState();
    }
}

// A result of 0 can mean an unknown name, the reserved key or a profile with no known items. Only
// the presence of a key counts, not whether its value is usable.
int FilterProfileStore::GetProfileMask(const QString& name) const
{
    if (name == m_flagKey || !m_document.contains(name))
        return 0;
    const QJsonObject profile = m_document.value(name).toObject();
    int mask = 0;
    for (unsigned item : kProfileItems)
        if (profile.contains(ProcessingTypesName(item)))
            mask |= static_cast<int>(item);
    return mask;
}

// The file is rewritten even if there was no such profile; the result tells whether that write
// succeeded.
bool FilterProfileStore::RemoveProfile(const QString& name)
{
    m_document.remove(name);
    return SaveFile();
}

QStringList FilterProfileStore::GetProfileNames() const
{
    QStringList names = m_document.keys();
    names.removeAll(m_flagKey);
    return names;
}

// An unknown name gives an empty object, the same as a profile saved with a mask of 0.
QJsonObject FilterProfileStore::GetProfile(const QString& name) const
{
    return name == m_flagKey ? QJsonObject() : m_document.value(name).toObject();
}

// Takes the change flag out while the text is made and puts it back afterwards, so the bytes hold
// only profiles and IsChanged answers as before. That is why the method cannot be const.
std::shared_ptr<QByteArray> FilterProfileStore::ToJsonBytes()
{
    const bool changed = IsChanged();
    m_document.remove(m_flagKey);
    auto bytes = std::make_shared<QByteArray>(QJsonDocument(m_document).toJson(QJsonDocument::Indented));
    SetJsonFlag(changed);
    return bytes;
}

// The flag is stored by presence: clearing it removes the key instead of writing false, and
// IsChanged reads a missing key as false.
void FilterProfileStore::SetJsonFlag(bool changed)
{
    if (changed)
        m_document.insert(m_flagKey, true);
    else
        m_document.remove(m_flagKey);
}

bool FilterProfileStore::IsChanged() const
{
    return m_document.value(m_flagKey).toBool();
}

// Puts all three parts back before saving any of their states. The stored profiles and the file
// are not touched.
void FilterProfileStore::ApplyDefaults()
{
    if (!m_engine)
        return;
    m_engine->GetColorSettings().Reset();
    m_engine->GetTransform().ResetState();
    m_engine->GetMaskPainter().Clear();
    m_engine->GetColorSettings().SaveState();
    m_engine->GetTransform().SaveState();
    m_engine->GetMaskPainter().SaveState();
}

} // namespace VexaImgProc
