#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"

#include <QJsonObject>
#include <QString>

// The fixed names of a 3D View upload's codes, as the error report writes
// them; a value outside its table is "unknown".
namespace cloud {
namespace model3dview {

QString GeneratorCodeName(int code);
QString PollingCodeName(int code);
QString PreparingCodeName(int code);
QString PackingCodeName(int code);
QString UploadingCodeName(int code);
// The checking code: the model status table ends at 5 ("failed").
QString ModelStatusName(int code);

// {"overall": the stage's name, "detailed": the failing step's code name};
// "detailed" only for stage codes 2 to 6.
QJsonObject MakeUploadStateJson(const GeneratorResult& result);

} // namespace model3dview
} // namespace cloud
