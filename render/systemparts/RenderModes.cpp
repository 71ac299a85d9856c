/*
 * Stores the new mode index before asking the manager for a frame that shows it.
 */
#include "render/systemparts/RenderModes.h"

#include "render/core/IRenderManager.h"

RenderModes::RenderModes(VexaRender::IRenderManager* manager)
    : m_manager(manager)
{
}

void RenderModes::SwitchMode(int index)
{
    m_current = index;
    ++m_switches;
    if (m_manager)
        m_manager->RequestUpdate();
}
