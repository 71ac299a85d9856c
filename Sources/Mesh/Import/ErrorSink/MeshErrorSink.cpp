#include "Sources/Mesh/Import/ErrorSink/MeshErrorSink.h"

#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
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

QString TranslatedMeshErrorLine(const std::string& messageKey, int first, int second)
{
    QString message = TranslatorError::Tr(QString::fromStdString(messageKey));
    int from = 0;
    int number = 1;
    for (const int value : {first, second}) {
        const QString text = QString::number(value);
        // "%d" in order; a translation may instead number them ("%2 ... %1").
        int at = message.indexOf(QLatin1String("%d"), from);
        if (at >= 0) {
            message.replace(at, 2, text);
            from = at + text.size();
        } else {
            at = message.indexOf(QLatin1Char('%') + QString::number(number));
            if (at >= 0)
                message.replace(at, 2, text);
        }
        ++number;
    }
    return TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ") + message;
}

void InstallMeshErrorSink()
{
    // Lines with one text value are the program's usual error lines.
    SetMeshErrorSink([](const std::string& messageKey, const std::string& argument) {
        LogErrorWithArg(QString::fromStdString(messageKey), argument.c_str());
    });
    SetMeshErrorNumbersSink([](const std::string& messageKey, int first, int second) {
        LogHub::Log(TranslatedMeshErrorLine(messageKey, first, second), true);
    });
}

} // namespace vmesh
