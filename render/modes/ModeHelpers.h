#pragma once

#include <QVector4D>

class RenderView;

namespace VexaRender {
class IRenderManager;
class IRenderPart;
class IScheduler;
} // namespace VexaRender

// Makes the view's full-screen picture a backdrop: it no longer writes
// depth, so the 3D objects a mode adds to the view's scene (drawn farther
// away than the picture's mid depth) show over it.
void MakeBackdrop(RenderView& view);
// The colour the coloured program draws the part in.
void SetPartColour(VexaRender::IRenderPart& part, const QVector4D& colour);
// The manager's scheduler; null without a manager.
VexaRender::IScheduler* SchedulerOf(VexaRender::IRenderManager* manager);
