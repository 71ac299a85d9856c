/*
 * Builds the default profile, a single camera described by starting property values, identifying
 * texts and the values each listed property offers, with separate, shorter lists for movies.
 */
#include "Sources/Device/Canon/Sdk/SimProfile.h"

namespace canon {
namespace sdk {

SimProfile SimProfile::BuiltIn()
{
    SimCamera camera;
    // Where a property also has a list below, its starting value is in that list; keep this so
    // when editing either. Some properties, such as kRecord and kSaveTo, have a value but no list.
    camera.values = {{prop::kAeModeSelect, 1},  {prop::kTv, 0x60},       {prop::kAv, 0x30},
                     {prop::kIsoSpeed, 0x48},   {prop::kMeteringMode, 3}, {prop::kExposureCompensation, 0},
                     {prop::kImageQuality, 0x0013ff0f}, {prop::kEvfMode, 0}, {prop::kEvfOutputDevice, 1},
                     {prop::kEvfWhiteBalance, 0}, {prop::kEvfDepthOfFieldPreview, 0}, {prop::kEvfZoom, 1},
                     {prop::kEvfAfMode, 0},     {prop::kRecord, 0},       {prop::kSaveTo, 1}};
    camera.texts = {{0x2, "Canon EOS Simulator"}, {0x15, "SIM00001"}};
    camera.lists[prop::kAeModeSelect].values = {0, 1, 2, 3, 20};
    camera.lists[prop::kTv].values = {0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80};
    camera.lists[prop::kAv].values = {0x20, 0x28, 0x30, 0x38, 0x40, 0x48};
    camera.lists[prop::kIsoSpeed].values = {0x48, 0x50, 0x58, 0x60, 0x68};
    camera.lists[prop::kMeteringMode].values = {1, 3, 4, 5};
    camera.lists[prop::kExposureCompensation].values = {0xF8, 0xFB, 0xFD, 0x00, 0x03, 0x05, 0x08};
    camera.lists[prop::kImageQuality].values = {0x0013ff0f, 0x0113ff0f};
    camera.lists[prop::kEvfAfMode].values = {0, 1, 2};
    camera.lists[prop::kEvfWhiteBalance].values = {0, 1, 2, 3, 4, 5, 8, 9};
    // Movie lists exist for these two properties only. Each is a subset of the normal list and
    // still holds the starting value, 0x60 and 0x30.
    camera.movieLists[prop::kTv].values = {0x60, 0x68, 0x70};
    camera.movieLists[prop::kAv].values = {0x30, 0x38};
    SimProfile profile;
    profile.cameras.push_back(camera);
    return profile;
}

} // namespace sdk
} // namespace canon
