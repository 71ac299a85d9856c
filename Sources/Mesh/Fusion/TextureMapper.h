#pragma once

#include "Sources/Mesh/Texturing/TextureTune.h"

#include <memory>

class OrbFusion;
class Preset;


// Textures a fusion's mesh from its captured shots: each live face takes
// the first shot that sees it whole, unhidden and from the front (tag t for
// captured shot t, which is decoded shot t + 1), and its corners take their
// pixel in that shot as texture coordinates (u across, v up). Faces no shot
// sees keep tag -1 (the black placeholder). Runs on the calling thread.
class TextureMapper
{
public:
    TextureMapper(OrbFusion& fusion, std::shared_ptr<const Preset> preset);
    ~TextureMapper();
    TextureMapper(const TextureMapper&) = delete;
    TextureMapper& operator=(const TextureMapper&) = delete;

    // A shot that shows the face (a head scan's front) and its rectangle;
    // the face region draws from that shot first when it sees it.
    void SetFaceShot(bool taken, const int rectangle[4], int shotIndex);
    void SetTune(std::shared_ptr<TextureTune> tune) { m_tune = std::move(tune); }

    // False without a mesh or without a captured shot.
    bool Run();
    bool RunOnWorker();

private:
    OrbFusion& m_fusion;
    std::shared_ptr<const Preset> m_preset;
    std::shared_ptr<TextureTune> m_tune;
    bool m_faceShotTaken = false;
    int m_faceRectangle[4] = {0, 0, 0, 0};
    int m_faceShot = -1;
    bool m_worker = false;
};
