#pragma once

#include "render/core/IEventHandler.h"

#include <functional>

namespace VexaImgProc {

class ImgProcLib;

// Hands the position of every press, any button, to its callback (the
// colour pickers of the handler switcher). GUI thread.
class ClickHandler : public VexaRender::IEventHandler
{
public:
    explicit ClickHandler(ImgProcLib* engine);

    void SetClickCallback(std::function<void(int x, int y)> callback);
    // Back to the callback that does nothing.
    void ResetClickCallback();

    void OnMousePress(QMouseEvent* event) override;
    void OnResize(QResizeEvent* event) override;

private:
    ImgProcLib* m_engine;
    std::function<void(int, int)> m_clickCallback;
};

} // namespace VexaImgProc
