#pragma once

// One scale for every delay of the automatic network start and the self
// tests, so that tests can run their scripts in a fraction of the time
// while the program keeps the real delays (scale 1).
namespace autostart {

double TimeScale();
// Values at or below zero are ignored.
void SetTimeScale(double scale);
// The delay as the timers run it: scaled, rounded, never below 0.
int ScaledMs(int milliseconds);

} // namespace autostart
