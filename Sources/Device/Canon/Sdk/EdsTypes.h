/*
 * Defines the constants, records and callback signatures that the Canon device code shares with
 * its camera SDK layer. Constants are grouped by namespace, and the same name can occur in
 * several: kFocusInfo is a property id in prop and a data type in type. The records have fixed
 * sizes and field offsets, two of which are checked at compile time, so fields must not be
 * reordered or resized.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The camera SDK's vocabulary: 32-bit result codes, opaque counted handles,
// the records it fills and the callbacks it calls.
namespace canon {
namespace sdk {

using EdsError = uint32_t;
using EdsCallbackResult = uint32_t;

// An object of the SDK (camera list, camera, directory item, stream,
// live-view image). Every handle handed out is released once.
struct EdsObject;
using EdsRef = EdsObject*;

namespace code {
constexpr EdsError kOk = 0x00;
constexpr EdsError kInternal = 0x02;
constexpr EdsError kNotSupported = 0x07;
constexpr EdsError kFileIo = 0x20;
constexpr EdsError kInvalidHandle = 0x61;
constexpr EdsError kInvalidParameter = 0x60;
constexpr EdsError kInvalidPointer = 0x62;
constexpr EdsError kDeviceBusy = 0x81;
constexpr EdsError kDeviceInvalid = 0x84;
constexpr EdsError kDeviceReservedA = 0x87;
constexpr EdsError kDeviceReservedB = 0x88;
constexpr EdsError kDeviceMemoryFull = 0x8C;
constexpr EdsError kCommPortInUse = 0xC0;
constexpr EdsError kCommDisconnected = 0xC1;
constexpr EdsError kPropertiesUnavailable = 0x50;
// This code does not fit into one byte, so results have to be compared as whole 32-bit values; the
// low byte alone would be 0x03.
constexpr EdsError kSessionNotOpen = 0x2003;
} // namespace code

namespace event {
// Events come in three groups told apart by the upper byte: 0x101 and 0x102 belong to 0x100, 0x204
// and 0x208 to 0x200, and 0x301 to 0x300.
constexpr uint32_t kPropertyAll = 0x100;
constexpr uint32_t kPropertyChanged = 0x101;
constexpr uint32_t kPropertyDescChanged = 0x102;
constexpr uint32_t kObjectAll = 0x200;
constexpr uint32_t kObjectVideoItem = 0x204;
constexpr uint32_t kObjectPictureItem = 0x208;
constexpr uint32_t kStateAll = 0x300;
constexpr uint32_t kStateShutdown = 0x301;
} // namespace event

namespace prop {
constexpr uint32_t kImageQuality = 0x100;
constexpr uint32_t kIsoSpeed = 0x402;
constexpr uint32_t kMeteringMode = 0x403;
constexpr uint32_t kAv = 0x405;
constexpr uint32_t kTv = 0x406;
constexpr uint32_t kExposureCompensation = 0x407;
constexpr uint32_t kAeModeSelect = 0x436;
constexpr uint32_t kEvfOutputDevice = 0x500;
constexpr uint32_t kEvfMode = 0x501;
constexpr uint32_t kEvfWhiteBalance = 0x502;
constexpr uint32_t kEvfDepthOfFieldPreview = 0x504;
constexpr uint32_t kEvfZoom = 0x507;
constexpr uint32_t kEvfAfMode = 0x50E;
constexpr uint32_t kRecord = 0x510;
constexpr uint32_t kSaveTo = 0xB;
constexpr uint32_t kFocusInfo = 0x104;
// A value of kAeModeSelect, not a property id, which is why it is signed like the cached property
// values.
constexpr int32_t kMovieMode = 20;
} // namespace prop

namespace type {
constexpr uint32_t kText = 2;
constexpr uint32_t kInt32 = 8;
constexpr uint32_t kUInt32 = 9;
constexpr uint32_t kFocusInfo = 101;
} // namespace type

// Also the length of the byte array in which CameraModel keeps the focus record.
constexpr uint32_t kFocusInfoSize = 4120;

namespace command {
constexpr uint32_t kTakePicture = 4;
constexpr int32_t kShutterFull = 3;
constexpr uint32_t kAutoFocus = 0x102;
constexpr uint32_t kDriveLens = 0x103;
} // namespace command

struct EdsDeviceInfo
{
    char portName[256];
    char description[256];
    uint32_t deviceSubType;
};

struct EdsPropertyDesc
{
    int32_t form;
    int32_t access;
    // Tells how many entries of propDesc are in use. The array has room for 128, and CameraModel
    // clamps the count to that range before it stores a record.
    int32_t numElements;
    int32_t propDesc[128];
};
// Three leading 4-byte fields and 128 entries of 4 bytes give 12 + 512 = 524, with no padding.
static_assert(sizeof(EdsPropertyDesc) == 524, "description record layout");

struct EdsCapacity
{
    int32_t numberOfFreeClusters;
    int32_t bytesPerSector;
    int32_t reset;
};

struct EdsDirectoryItemInfo
{
    uint64_t size;
    int32_t isFolder;
    uint32_t groupId;
    uint32_t option;
    char fileName[256];
    uint32_t format;
    uint32_t dateTime;
};
// The fields before the name take 8 + 4 + 4 + 4 = 20 bytes, and a char array needs no alignment
// gap. The name ends at byte 276, a multiple of four, so format follows directly.
static_assert(offsetof(EdsDirectoryItemInfo, fileName) == 20, "file name at byte 20");

using EdsProgressCallback = EdsError (*)(uint32_t percent, void* context, bool* cancel);
using EdsPropertyEventHandler = EdsError (*)(uint32_t event, uint32_t propertyId, uint32_t parameter, void* context);
using EdsObjectEventHandler = EdsError (*)(uint32_t event, EdsRef item, void* context);
using EdsStateEventHandler = EdsError (*)(uint32_t event, uint32_t parameter, void* context);

} // namespace sdk
} // namespace canon
