#pragma once

// Installs the widget library's progress behind the displays of code below
// it (vprogress::MakeDisplay makes a ProgressDialogHolder, ShowPlate and
// HidePlate drive the process-wide plate). Start-up calls it, and so does
// the widget tests' main.
void InstallProgressDisplayHooks();
