#pragma once

#include <memory>

struct TextureTune;

// The texturing parameters the console's fusion is textured with: data cost
// 60, smoothness 10, 10 smooth steps, 10 optimisation steps and three
// stages at quarter, half and full resolution, all with shift 0.
std::shared_ptr<TextureTune> MakeConsoleTextureTune();
