/*
 * Fills image with a 512 by 512 picture from the mesh mode on the given background colour, through
 * one of two calls chosen by untextured.
 */
#include "render/system/RenderSystem.h"

#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"

#include <QColor>
#include <QImage>
#include <QVector4D>

void RenderSystem::TakeMeshScreenshot(QImage& image, bool untextured, const QColor& background) const
{
    // Emptied first, so the caller gets a null image when another mode is current.
    image = QImage();
    if (!m_renderModes || m_renderModes->GetCurrentModeIndex() != MeshKind)
        return;
    MeshMode& mesh = m_renderModes->GetMeshMode();
    const QVector4D colour(float(background.redF()), float(background.greenF()), float(background.blueF()),
                           float(background.alphaF()));
    const int side = 512;
    image = untextured ? mesh.Screenshot(side, side, true, true, false, false, false, colour)
                       : mesh.ScreenshotPlain(side, side, colour);
}
