#include "Sources/Mesh/BlackFaces/BlackFacesFiller.h"
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/BlackFaces/FusionShotTextures.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

namespace {

// A state loaded from the fusion as it stands: black faces, components,
// textures (earlier passes' pages included) and one empty page. The shots
// the earlier passes converted are taken as they were: a pass adds pages
// as shots and changes no shot it found.
void Load(BlackFacesInpainter& state, blackfaces::KeptShotTextures& kept)
{
    state.CollectBlackFaces();
    state.FindComponents();
    state.LoadTextures(&kept);
}

} // namespace

void BlackFacesInpainter::AdoptState(BlackFacesInpainter&& fresh)
{
    m_components = std::move(fresh.m_components);
    m_textures = std::move(fresh.m_textures);
    m_pages = std::move(fresh.m_pages);
    m_nextShelfTop = fresh.m_nextShelfTop;
    m_shelfTop = fresh.m_shelfTop;
    m_shelfCursor = fresh.m_shelfCursor;
    m_hostTablesOutliveRetexturing = fresh.m_hostTablesOutliveRetexturing;
}

void BlackFacesInpainter::FillBlackFaces(MeshRepairHost* fusion, float progressFraction)
{
    if (fusion == nullptr)
        return;
    LogHub::Log(QStringLiteral("Starting filling..."), false);
    LogHub::Progress(progressFraction, "Fixing textures");
    blackfaces::KeptShotTextures kept;
    BlackFacesInpainter state(fusion);
    Load(state, kept);
    state.Run(false);
    // Each later pass sees the faces the previous ones left black, and
    // their pages as ordinary textures.
    for (bool conformal : {true, false, true, false}) {
        BlackFacesInpainter fresh(fusion);
        Load(fresh, kept);
        state.AdoptState(std::move(fresh));
        state.Run(conformal);
    }
    BlackFacesFiller filler(fusion);
    filler.RunAndPublish();
    LogHub::Log(QStringLiteral("Filling complete."), false);
}

void BlackFacesInpainter::FillBlackFacesOnce(MeshRepairHost* fusion)
{
    if (fusion == nullptr)
        return;
    blackfaces::KeptShotTextures kept;
    BlackFacesInpainter state(fusion);
    Load(state, kept);
    state.Run(false);
    BlackFacesFiller filler(fusion);
    filler.RunAndPublish();
}
