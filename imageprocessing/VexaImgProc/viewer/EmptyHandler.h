#pragma once

#include "render/core/IEventHandler.h"

namespace VexaImgProc {

// Takes the views' input and does nothing with it.
class EmptyHandler : public VexaRender::IEventHandler
{
};

} // namespace VexaImgProc
