#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"

#include <QString>

#include <map>

// What the player does with a finished 3D View upload: on success the
// upload statistics, the model's link and the success line; otherwise the
// failure log with every step's status by name, one message for the
// operator, and (unless the operator left the dialog) the upload error
// report. Built for one result and used once on the GUI thread.
class UploadResultReporter
{
public:
    UploadResultReporter();

    void Report(const cloud::model3dview::GeneratorResult& result);

    // The failure log text of a result (one line per field).
    QString FailureText(const cloud::model3dview::GeneratorResult& result) const;

private:
    void ReportFailure(const cloud::model3dview::GeneratorResult& result);
    void ShowFailureMessage(const cloud::model3dview::GeneratorResult& result) const;

    std::map<int, QString> m_overall;
    std::map<int, QString> m_polling;
    std::map<int, QString> m_preparing;
    std::map<int, QString> m_packing;
    std::map<int, QString> m_uploading;
    std::map<int, QString> m_checking;
};
