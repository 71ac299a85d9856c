#pragma once

#include "Sources/Mesh/Import/ImportResultFlags.h"

#include <QString>

class OrbTexturedMesh;
class QFileInfo;
class QIODevice;

// The fixed sequence of one mesh-file load: open, parse, close, finish. A
// loader lives for one file; what it noticed comes back as the result
// record, what it read stays in the mesh (owned by the caller).
class AbstractLoader
{
public:
    explicit AbstractLoader(OrbTexturedMesh* mesh);
    virtual ~AbstractLoader();
    AbstractLoader(const AbstractLoader&) = delete;
    AbstractLoader& operator=(const AbstractLoader&) = delete;

    // A file that does not exist or does not open is not read and comes
    // back with fileOpened false.
    ImportResultFlags Load(const QFileInfo& file);

protected:
    virtual void Parse(QIODevice& device) = 0;
    // Read-only text; a failure sets openFailed.
    virtual bool OpenDevice(QIODevice& device);
    virtual void Finish();

    // The mesh file's absolute folder, separators as "/".
    QString folder;
    OrbTexturedMesh* mesh = nullptr;
    ImportResultFlags result;
};
