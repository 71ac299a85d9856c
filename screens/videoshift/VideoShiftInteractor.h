#pragma once

#include "viewmodes/core/ITransmittedContainer.h"
#include "viewmodes/dialogs/ModeDialogInteractor.h"

// The shift screen's changes to the process-wide image-processing engine
// and its navigation. GUI thread only.
class VideoShiftInteractor : public ModeDialogInteractor
{
public:
    // Stores the offset in image pixels as the transform's shift, relative
    // to the frame size less one. Without a frame of at least 2 x 2 pixels
    // nothing is written (there is no such relative shift).
    void SetShift(int x, int y);
    // Keeps the transform as it is and goes on: back to the 3D View player
    // it came from (12 or 34), otherwise to the crop screen (13).
    void AcceptAndLeave(SharedTransmittedContainer container);
    // Gives the kept transform back and returns to the previous screen.
    void DiscardAndLeave(SharedTransmittedContainer container);
    // The photo set counts as complete when the session is saved.
    void MarkPhotoSetComplete();
};
