#pragma once

// What the user sees while a lost depth sensor is restarted: the splash over
// the attempts, and the yes/no question whether to keep trying once they
// have run out. Installed once at start-up, on the GUI thread.
void InstallSensorRestartPrompts();
