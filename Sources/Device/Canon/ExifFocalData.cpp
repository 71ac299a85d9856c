/*
 * Turns numeric EXIF entries into a focal length and a sensor width, with 0 standing for no usable
 * value. ReadNumber brings four EXIF number formats to a double, and both public functions build
 * on it and add their own checks for positive values.
 */
#include "Sources/Device/Canon/ExifFocalData.h"

#include <cstddef> // NULL in libexif's entry lookup macro

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

namespace {

constexpr unsigned kUnitInches = 2;
constexpr unsigned kUnitCentimetres = 3;

// Entries come from the file, so their format and size are checked before
// their bytes are read.
bool ReadNumber(const ExifData* exif, ExifTag tag, double& value)
{
    ExifEntry* entry = exif_data_get_entry(exif, tag);
    if (!entry || !entry->data || entry->components < 1)
        return false;
    // libexif's getter takes a mutable record but only reads it.
    const ExifByteOrder order = exif_data_get_byte_order(const_cast<ExifData*>(exif));
    // value is written only on the paths that return true. The sizes are those of one number: 2
    // bytes for a short, 4 for a long, 8 for a rational's two halves.
    switch (entry->format) {
    case EXIF_FORMAT_SHORT:
        if (entry->size < 2)
            return false;
        value = exif_get_short(entry->data, order);
        return true;
    case EXIF_FORMAT_LONG:
        if (entry->size < 4)
            return false;
        value = exif_get_long(entry->data, order);
        return true;
    case EXIF_FORMAT_RATIONAL: {
        if (entry->size < 8)
            return false;
        const ExifRational r = exif_get_rational(entry->data, order);
        // A zero denominator has no usable quotient; 185/10 gives 18.5.
        if (r.denominator == 0)
            return false;
        value = static_cast<double>(r.numerator) / r.denominator;
        return true;
    }
    case EXIF_FORMAT_SRATIONAL: {
        if (entry->size < 8)
            return false;
        const ExifSRational r = exif_get_srational(entry->data, order);
        if (r.denominator == 0)
            return false;
        value = static_cast<double>(r.numerator) / r.denominator;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

float ExifFocalLengthMm(const ExifData* exif)
{
    double focal = 0.0;
    // A signed rational can be negative, so the sign is checked as well as the read.
    if (!exif || !ReadNumber(exif, EXIF_TAG_FOCAL_LENGTH, focal) || !(focal > 0.0))
        return 0.0f;
    return static_cast<float>(focal);
}

float ExifSensorWidthMm(const ExifData* exif)
{
    double pixels = 0.0;
    double resolution = 0.0;
    if (!exif || !ReadNumber(exif, EXIF_TAG_PIXEL_X_DIMENSION, pixels) ||
        !ReadNumber(exif, EXIF_TAG_FOCAL_PLANE_X_RESOLUTION, resolution) || !(pixels > 0.0) ||
        !(resolution > 0.0))
        return 0.0f;
    double unit = 0.0;
    if (!ReadNumber(exif, EXIF_TAG_FOCAL_PLANE_RESOLUTION_UNIT, unit))
        return 0.0f;
    // Stays 1 for unit codes other than 2 and 3. Example: 5184 pixels at 5715.545 per inch (unit
    // 2) give 25.4 x 5184 / 5715.545, about 23.04 mm.
    double millimetresPerUnit = 1.0;
    if (unit == kUnitInches)
        millimetresPerUnit = 25.4;
    else if (unit == kUnitCentimetres)
        millimetresPerUnit = 10.0;
    // Multiplied first, in single precision, as the camera tools compute it.
    return static_cast<float>(millimetresPerUnit) * static_cast<float>(pixels) / static_cast<float>(resolution);
}
