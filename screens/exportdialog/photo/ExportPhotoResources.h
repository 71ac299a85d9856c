#pragma once

// Registers the photo export's folder icons (":/Revidovuz/icons/grey/
// export/folder_*.svg"); the static library's resource object is otherwise
// dropped by the linker. Cheap after the first call.
void InitExportPhotoResources();
