#include "Sources/Mesh/Import/ErrorSink/MeshErrorSink.h"

#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QString>

namespace vmesh {

QString TranslatedMeshErrorLine(const std::string& messageKey, const std::string& argument)
{
    QString message = TranslatorError::Tr(QString::fromStdString(messageKey));
    if (!argument.empty()) {
        // Translate first, then put the argument in: a path never becomes
        // part of a translation key, and a "%" inside it is not read again.
        const QString value = QString::fromStdString(argument);
        int at = message.indexOf(QLatin1String("%s"));
        if (at < 0)
            at = message.indexOf(QLatin1String("%1"));
        if (at >= 0)
            message.replace(at, 2, value);
    }
    return TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ") + message;
}

void InstallMeshErrorSink()
{
    SetMeshErrorSink([](const std::string& messageKey, const std::string& argument) {
        LogHub::Log(TranslatedMeshErrorLine(messageKey, argument), true);
    });
}

} // namespace vmesh
