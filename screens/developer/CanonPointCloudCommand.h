#pragma once

class DeveloperCommandContext;

// "CanonPointCloud": the depth points of a recorded frame coloured five
// ways, from the Canon photo "IMG_1406.JPG" of the developer folder (with
// and without the photo lens's distortion) and from the recording's own
// colour stream, into five OBJ point files of the developer folder. The
// Canon camera is the registry's first Canon device; without depth data, a
// Canon device or its calibration, one log line and no file.
void ColourDepthPointsFromCanonPhoto(const DeveloperCommandContext& context);
