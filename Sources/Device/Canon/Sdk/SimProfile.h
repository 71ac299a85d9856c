#pragma once

#include "Sources/Device/Canon/Sdk/EdsTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace canon {
namespace sdk {

// A property's allowed values as the camera describes them.
struct SimPropertyList
{
    int32_t form = 1;
    int32_t access = 1;
    std::vector<int32_t> values;
};

// One simulated camera body.
struct SimCamera
{
    std::string productName = "Canon EOS Simulator";
    std::string bodyId = "SIM00001";
    uint32_t subType = 1;
    bool available = true;
    // A body that describes every listed property when a session opens (a
    // 0x102 event each), as cameras do; off keeps the event queue quiet.
    bool describeOnOpen = false;
    // 32-bit properties; their type is kInt32 for 0x502, else kUInt32.
    std::map<uint32_t, int32_t> values;
    std::map<uint32_t, std::string> texts;
    std::map<uint32_t, SimPropertyList> lists;
    // The Tv (0x406) and Av (0x405) lists while the AE mode is 20.
    std::map<uint32_t, SimPropertyList> movieLists;
    // Pictures: the next file of this folder in name order when set, else
    // a generated image. A non-empty itemName replaces the "IMG_%04d.JPG"
    // name the camera reports.
    std::string pictureFolder;
    std::string itemName;
    // The turntable angle: degreesPerSecond from the start, or the number
    // in angleFile when set.
    double degreesPerSecond = 10.0;
    std::string angleFile;
};

// A fault the simulator starts with (see SimEds::AddFault).
struct SimFaultSpec
{
    std::string call;
    EdsError code = 0;
    int calls = 1;
    int64_t ms = 0;
};

struct SimProfile
{
    std::vector<SimCamera> cameras;
    std::vector<SimFaultSpec> faults;

    // A profile from JSON:
    //   {"cameras": [{"productName": "..", "bodyId": "..", "subType": 1,
    //     "available": true, "describeOnOpen": false, "values": {"0x406": 96}, "texts": {"0x2": ".."},
    //     "lists": {"0x406": [72, 80]}, "movieLists": {...},
    //     "pictureFolder": "..", "itemName": "..", "degreesPerSecond": 10,
    //     "angleFile": ".."}],
    //  "faults": [{"call": "OpenSession", "code": 129, "calls": 2, "ms": 0}]}
    // Property ids are hexadecimal ("0x406") or decimal keys. False with a
    // reason for anything malformed; profile is then unchanged.
    static bool FromJson(const std::string& json, SimProfile& profile, std::string& error);

    // One camera with the usual exposure values and lists.
    static SimProfile BuiltIn();
};

} // namespace sdk
} // namespace canon
