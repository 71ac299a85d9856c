#pragma once

typedef struct _ExifData ExifData;

// The FocalLength tag in millimetres; 0 when missing or unusable.
float ExifFocalLengthMm(const ExifData* exif);
// PixelXDimension / FocalPlaneXResolution in the FocalPlaneResolutionUnit
// (code 2 inches, 3 centimetres, any other code millimetres), in
// millimetres; 0 when a value or the unit is missing or not positive. The
// numbers come from the tags' values, never from libexif's texts, which
// follow the locale and translation.
float ExifSensorWidthMm(const ExifData* exif);
