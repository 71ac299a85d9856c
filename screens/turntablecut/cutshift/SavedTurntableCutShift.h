#pragma once

// The process-wide cut height in metres that the turntable cut screen saved
// last; 0 until it is set. Any thread.
float SavedTurntableCutShift();
void SetSavedTurntableCutShift(float metres);
