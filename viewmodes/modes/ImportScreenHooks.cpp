/*
 * Hands the import service two functions, one that opens a view through the session route and one
 * that passes the result kind to the mesh-result mode.
 */
#include "viewmodes/modes/ImportScreenHooks.h"

#include "Sources/Mesh/Import/Service/IMeshResultScreen.h"
#include "Sources/Mesh/Import/Service/ImportService.h"
#include "viewmodes/core/IVexaMode.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <utility>

namespace {

constexpr int kMeshResultComponent = 12;

void TellMeshResultScreen(int kind, std::shared_ptr<OrbTexturedMesh> mesh)
{
    if (IVexaMode* mode = GetModeByComponentId(kMeshResultComponent)) {
        // Casts across to an interface the mode may not have; without it the kind is dropped.
        if (auto* screen = dynamic_cast<IMeshResultScreen*>(mode))
            screen->SetResultKind(kind, std::move(mesh));
    }
}

} // namespace

void InstallImportScreenHooks()
{
    ImportService::InstallScreenHooks({&OpenViewModeWithSession, &TellMeshResultScreen});
}
