#pragma once

class Preset;

// What a scan screen hands to OrbFusion::FinishTexturedMesh: the fusion
// preset in use (not owned; its ShowMeasurements asks for a fresh box) and
// the height (metres) the mesh is rebuilt at.
struct TextureFinishingParams
{
    const Preset* preset = nullptr;
    float scale = 0.0f;
};
