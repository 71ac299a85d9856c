/*
 * Turns developer file names into full paths, leaving it to ContainedPath to decide whether a name
 * may be joined to the folder.
 */
#include "screens/developer/DeveloperFolder.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <QFile>

namespace vdeveloper {

QString DeveloperFolder() { return DataPaths::DocumentsRoot(QStringLiteral("Developer")); }

bool DeveloperFile(const QString& name, QString& path)
{
    path.clear();
    std::string joined;
    // The length is passed along, so a zero byte inside the name reaches the check instead of
    // cutting the name short.
    const QByteArray encoded = QFile::encodeName(name);
    if (!vpath::ContainedPath(QFile::encodeName(DeveloperFolder()).toStdString(),
                              std::string(encoded.constData(), static_cast<size_t>(encoded.size())), joined,
                              vpath::NameKind::RelativePath)) {
        LogHub::Log(QStringLiteral("VexaDeveloper | refused file name outside the developer folder: ") + name, false);
        return false;
    }
    path = QFile::decodeName(QByteArray::fromStdString(joined));
    return true;
}

} // namespace vdeveloper
