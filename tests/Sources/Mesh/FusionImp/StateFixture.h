/*
 * Builds a filled tracker state in host memory, without a device or a tracker. MakeState sets the
 * header first and derives the image and volume shapes from it, then Record turns each shape into
 * a patterned buffer, so sizes follow the width, height and resolution passed in.
 */
#pragma once

// A small but complete tracker state: every record at the shape the tracker
// allocates, filled with a recognisable pattern.
#include "Sources/Mesh/FusionImp/FusionStateStream.h"

namespace statefixture {

inline fusionstate::ImageRecord Record(const fusionstate::ImageShape& shape, int elementBytes, char seed)
{
    fusionstate::ImageRecord r;
    // A shape without bytes gives a default record, which is how the colour buffers stay empty
    // when colour is off.
    if (shape.Bytes() <= 0)
        return r;
    r.byteCount = static_cast<std::int32_t>(shape.Bytes());
    // Columns count elements while step counts bytes, so elementBytes must match the type the
    // shape was computed for.
    r.cols = static_cast<std::int32_t>(shape.rowBytes / elementBytes);
    r.rows = static_cast<std::int32_t>(shape.rows);
    r.step = static_cast<std::int32_t>(shape.rowBytes);
    r.data.resize(r.byteCount);
    // Stepping by 7 repeats only after 256 bytes, so shifted data shows up, and records with
    // different seeds differ at every shared offset.
    for (int i = 0; i < r.byteCount; ++i)
        r.data[i] = static_cast<char>(seed + i * 7);
    return r;
}

inline fusionstate::State MakeState(bool colour, int width = 16, int height = 12, int res = 8)
{
    using namespace fusionstate;
    State s;
    Header& h = s.header;
    h.width = width;
    h.height = height;
    h.minDepth = 0.1f;
    h.maxDepth = 2.0f;
    h.fx = h.fy = 13.f;
    h.cx = 7.5f;
    h.cy = 5.5f;
    h.maxWeight = 300;
    h.maxColorWeight = 255;
    h.distThreshold = 0.1f;
    h.angleThreshold = 0.342f;
    h.voxelCounts = {res, res, res};
    h.volumeSize = {0.5f, 0.5f, 0.5f};
    h.truncationDistance = 0.02f;
    h.totalRotation = 0.25;
    h.motionRing[3] = 0.5;
    h.ringIndex = 4;
    h.colorEnabled = colour ? 1 : 0;
    // The angles, rotations and translations below each hold this many entries; change them
    // together.
    h.frameCount = 2;
    h.cutWithoutPlane = true;
    h.angles = {0.0, 0.125};
    h.rotations.assign(2, Rotation{1, 0, 0, 0, 1, 0, 0, 0, 1});
    h.translations = {Translation{0.25, 0.25, -0.5}, Translation{0.25, 0.25, -0.4}};
    h.coloringLevels = {1, 2, 3, -1};
    Buffers& b = s.buffers;
    const ImageShape frame = FrameImageShape(h), maps = FrameImageShape(h, 3), none;
    b.viewVertexMap = Record(maps, 4, 1);
    b.viewNormalMap = Record(maps, 4, 2);
    b.scaledDepth = Record(frame, 4, 3);
    b.icpSums = Record({kIcpSumRows, kIcpSumRowBytes}, 4, 4);
    b.icpResult = QByteArray(kIcpResultBytes, '\x05');
    b.viewImage = Record(frame, 4, 6);
    b.colorInput = Record(frame, 4, 7);
    b.colorViewImage = Record(colour ? frame : none, 4, 8);
    b.colorRenderImage = Record(colour ? frame : none, 4, 9);
    b.volume = Record(VolumeShape(h), 4, 10);
    // Same shape as the volume, so only the seed tells the two apart if they are swapped.
    b.colorVolume = Record(colour ? VolumeShape(h) : none, 4, 11);
    for (int i = 0; i < kLevels; ++i) {
        // Depth levels have two-byte elements, given both to the shape and to Record; the maps
        // keep four.
        b.depthPyramid.push_back(Record(FrameImageShape(h, 1, i, 2), 2, char(20 + i)));
        b.predictedVertexMaps.push_back(Record(FrameImageShape(h, 3, i), 4, char(30 + i)));
        b.predictedNormalMaps.push_back(Record(FrameImageShape(h, 3, i), 4, char(40 + i)));
        b.currentVertexMaps.push_back(Record(FrameImageShape(h, 3, i), 4, char(50 + i)));
        b.currentNormalMaps.push_back(Record(FrameImageShape(h, 3, i), 4, char(60 + i)));
    }
    return s;
}

} // namespace statefixture
