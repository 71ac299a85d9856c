#include "Sources/Utils/VexaInit/Hooks/LibraryHooks.h"

#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/vstreams/ChunkedCopy.h"

QString TranslatedMeshErrorLine(const std::string& messageKey, const std::string& argument)
{
    // Translated before the argument goes in, so a "%" or a key-like text in
    // a file name is never looked up.
    const QString translated = TranslatorError::Tr(QString::fromStdString(messageKey));
    return QString::fromStdString(vmesh::ComposeMeshErrorLine(translated.toStdString(), argument));
}

void InstallLibraryHooks()
{
    vstreams::SetCopyProgressReporter([](float fraction, const char* label) { LogHub::Progress(fraction, label); });
    vmesh::SetMeshErrorSink([](const std::string& messageKey, const std::string& argument) {
        LogHub::Log(TranslatedMeshErrorLine(messageKey, argument), true);
    });
}
