#pragma once

// Registers the device screens' compiled icons (":/Revidovuz/icons/grey/
// cameraSettings/..."); the static library's resource object is otherwise
// dropped by the linker. Cheap after the first call.
void InitDeviceDialogsResources();
