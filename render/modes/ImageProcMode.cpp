/*
 * Activation selects engine panel 0 and skips the base class's activation.
 */
#include "render/modes/ImageProcMode.h"

#include "imageprocessing/VexaImgProc/viewpanel/ViewPanels.h"

void ImageProcMode::Activate()
{
    VexaImgProc::SelectViewPanel(0);
}
