#pragma once

#include <QString>

class DeveloperCommandContext;
struct TexturedMeshJsonBin;

// The family of the console that drives screens and engines of the running
// program: view-mode switches ("ShowViewMode", "returntomainmode"), a
// message box ("test"), the eye/head scanning mode ("eyeinit", "eyesense",
// "eyetoggle", "eyefuse", "eyeexport"), the mesh result screen's shots
// ("importshots", "exportshots"), a recorded-frame fusion over three fixed
// recordings ("runinfinitefusion", "stopinfinitefusion") and a round trip
// through the scanned-mesh session file ("ts1", "ts2"). False for a word
// this file does not build.
bool RunFusionScreenCommand(const QString& word, const DeveloperCommandContext& context);

// "eyeexport"'s second half: logs the record and writes its geometry, JSON
// and textures under the names it carries, below the developer folder (a
// name that would leave it is refused and logged).
void WriteEyeHeadExport(const TexturedMeshJsonBin& record);
