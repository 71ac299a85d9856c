#pragma once

namespace revidovuz {

// How a photo import ended.
struct PhotoImporterResult
{
    bool succeeded = false; // every photo was imported
    bool directionConfirmed = false; // the series turns clockwise
};

} // namespace revidovuz
