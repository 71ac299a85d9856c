#pragma once

#include <memory>

class OrbTexturedMesh;

// What the mesh-result mode (component 12) offers an import: it is told the
// kind of result it is about to show. The mode implements this beside its
// mode interface; the hooks the main window installs into the import
// service find it through the view-mode framework.
class IMeshResultScreen
{
public:
    virtual ~IMeshResultScreen() = default;
    // True when the screen exists and took the kind; the mesh is not kept.
    virtual bool SetResultKind(int kind, std::shared_ptr<OrbTexturedMesh> mesh) = 0;
};
