#pragma once

// "sapquality": logs "Quality %1" with the grade (1 base, 2 SD, 3 HD) of
// the first image of the image-processing engine's uncompressed cache
// against the pack-quality bounds of the Image3DView settings; 1 when the
// engine, its cache or the image is missing.
void LogCacheQuality();

// The grade itself, as the command logs it.
int CacheQualityGrade();
