#pragma once

// Installs the screens' windows behind the cloud flows' dialog interface:
// the upload dialog, "Change Listing Type", the SKU rule's message and the
// overwrite question, the mesh preview of the 3D view and the export
// waiting dialog. Start-up calls it once, before any cloud flow runs; any
// thread.
void InstallCloudDialogs();
