#pragma once

#include "render/multiview/View.h"

namespace VexaRender {

// What the layout of one view depends on.
struct ViewLayoutInput
{
    int targetWidth = 0;  // W, device pixels
    int targetHeight = 0; // H
    int viewCount = 0;
    int columns = 1;      // below 1 counts as 1
    int index = 0;
    int marginTop = 0, marginLeft = 0, marginBottom = 0, marginRight = 0;
    int captionHeight = 0; // the caption row, spacing included; 0 without caption
    int aspectWidth = 0, aspectHeight = 0;
};

// The view's place in its grid cell: margins off, the caption row above
// it, its aspect ratio kept (wider content at the top, narrower centred).
// False when the index is past the views.
bool LayoutViewRect(const ViewLayoutInput& in, ViewRect& out);

} // namespace VexaRender
