#pragma once

typedef struct _ExifData ExifData;

// The FocalLength tag in millimetres; 0 when missing or unusable.
float ExifFocalLengthMm(const ExifData* exif);
// PixelXDimension / FocalPlaneXResolution in the FocalPlaneResolutionUnit
// (inches when the unit tag is missing, as EXIF defines), in millimetres;
// 0 when a value is missing or not positive.
float ExifSensorWidthMm(const ExifData* exif);
