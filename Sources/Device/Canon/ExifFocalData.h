#pragma once

typedef struct _ExifData ExifData;

// True when any IFD of the record holds an entry.
bool HasExifEntries(ExifData* exif);
// The FocalLength tag in millimetres; 0 when missing or unusable.
float ExifFocalLengthMm(ExifData* exif);
// PixelXDimension / FocalPlaneXResolution in the FocalPlaneResolutionUnit
// (inches when the unit tag is missing, as EXIF defines), in millimetres;
// 0 when a value is missing or not positive.
float ExifSensorWidthMm(ExifData* exif);
