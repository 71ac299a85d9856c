#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"
#include "screens/cloud/upload3dview/Upload3DViewProgressPresenter.h"

#include <QString>

// What the operator is told at the end of a 3D View upload: the model's
// link on success ("#YourModelLink"), else the matching message. A failure
// is also logged as a status report and, unless the user cancelled, sent
// as an upload error report. GUI thread. Returns the text shown.
QString ReportUploadResult(const cloud::model3dview::GeneratorResult& result, const UploadStatusNames& names);
// The text ReportUploadResult shows for a result (no box, no log).
QString UploadResultMessage(const cloud::model3dview::GeneratorResult& result);
