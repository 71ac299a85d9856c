#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"

#include <QJsonObject>

// The error report of a failed 3D View upload: the failing stage and step
// by name, the user's alias, memory and free disk space, and the text the
// user was shown. The callers send it after a failed run.
class UploadErrorSender
{
public:
    // The report object ("username" only with a user).
    static QJsonObject MakeReport(const cloud::model3dview::GeneratorResult& result);
    // One "error" event "Model upload failed" to the error-report service;
    // dropped by the client when it is not configured.
    static void Send(const cloud::model3dview::GeneratorResult& result);
};
