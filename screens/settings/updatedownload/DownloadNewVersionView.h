#pragma once

// Installs the new-version download dialog as the version checker's
// progress view. Start-up calls it.
void InstallDownloadNewVersionView();
