/*
 * Runs the base set-up first, then adds one untitled fusion view.
 */
#include "render/modes/FusionRenderMode.h"

#include <QFont>

void FusionRenderMode::Init()
{
    RenderMode::Init();
    m_viewSet.AddFusionView(QString(), QFont(), Qt::black);
}
