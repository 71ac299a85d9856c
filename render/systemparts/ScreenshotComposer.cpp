/*
 * Builds named pictures by pasting mesh renderings into a background image. Compose reloads the
 * layouts from the settings, finds the one asked for, reads its background and then, part by part,
 * works out the region, renders the mesh and pastes the shot. SaveComposition runs Compose and
 * hands the result to the atomic image writer. Each Load replaces the composition objects, so a
 * pointer from Find or GetComposition must not be kept across a Load or Compose.
 */
#include "render/systemparts/ScreenshotComposer.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "render/systemparts/ImageFiles.h"
#include "render/systemparts/ShotFitting.h"

#include <QVector4D>

#include <mutex>

namespace {

const QString kSection = QStringLiteral("VexaScreenshot");
// Transparent white: only the mesh's own pixels are opaque.
const QVector4D kShotBackground(1.0f, 1.0f, 1.0f, 0.0f);
constexpr int kSaveQuality = 100;

} // namespace

ScreenshotComposer& ScreenshotComposer::Instance()
{
    static ScreenshotComposer composer = [] {
        ScreenshotComposer made(SettingsStore::Instance(), nullptr);
        made.Load();
        return made;
    }();
    return composer;
}

ScreenshotComposer::ScreenshotComposer(SettingsStore* store, MeshMode* meshMode)
    : m_store(store)
    , m_meshMode(meshMode)
{
}

MeshMode* ScreenshotComposer::Mesh() const
{
    // The mode given to the constructor wins. Otherwise it is looked up on each call, since the
    // render record has modes only between its Init and Release.
    if (m_meshMode)
        return m_meshMode;
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    return modes ? &modes->GetMeshMode() : nullptr;
}

void ScreenshotComposer::Load()
{
    m_compositions.clear();
    if (!m_store)
        return;
    // Held for the whole loop: section and its children are references into the store's tree,
    // which must not change while they are read.
    std::lock_guard<std::recursive_mutex> hold(m_store->TreeMutex());
    const SettingsNode& section = m_store->FindNode(kSection);
    for (quint64 i = 0; i < section.ChildCount(); ++i)
        m_compositions.push_back(ScreenshotComposition::FromSettings(section.ChildAt(i)));
}

const ScreenshotComposition* ScreenshotComposer::Find(const QString& name) const
{
    for (const auto& composition : m_compositions)
        if (composition->GetName() == name)
            return composition.get();
    return nullptr;
}

const ScreenshotComposition* ScreenshotComposer::GetComposition(int index) const
{
    if (index < 0 || index >= GetCompositionCount())
        return nullptr;
    return m_compositions[size_t(index)].get();
}

bool ScreenshotComposer::Compose(const QString& name, QImage& output)
{
    Load();
    const ScreenshotComposition* composition = Find(name);
    if (!composition)
        return false;
    const QImage background(FixedDataPaths::AppDir(composition->GetBackground()));
    if (background.isNull())
        return false;
    // PasteShot writes 4 bytes a pixel, so the background is brought to that layout first. This is
    // the first change to the output.
    output = background.convertToFormat(QImage::Format_RGBA8888);
    MeshMode* mesh = Mesh();
    for (const auto& part : composition->GetParts()) {
        QRect target;
        // Checked before rendering: a collapsed region needs no shot.
        if (!shotfitting::TargetRegion(output.size(), *part, target))
            return false;
        // Without a mesh mode the shot is null and the composition fails; one with no parts does
        // not get here and succeeds with the bare background.
        const QImage shot = mesh ? mesh->Screenshot(part->resolutionX, part->resolutionY, part->lighted, part->solid,
                                                    part->textured, part->wireframe, false, kShotBackground)
                                 : QImage();
        if (shot.isNull())
            return false;
        // Parts are pasted in order, so a later one covers an earlier one where they overlap.
        shotfitting::PasteShot(output, shot, target);
    }
    return true;
}

bool ScreenshotComposer::SaveComposition(const QString& name, const QString& path)
{
    // A local image takes the partly pasted result of a failed compose, which then never reaches
    // the file.
    QImage image;
    if (!Compose(name, image))
        return false;
    return renderimages::SaveImageAtomically(image, path, kSaveQuality);
}
