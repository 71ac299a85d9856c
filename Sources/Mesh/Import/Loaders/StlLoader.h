#pragma once

#include "Sources/Mesh/Import/Loaders/AbstractLoader.h"
#include "Sources/Utils/Threads/Stopwatch.h"

#include <cstdint>

// Reads ASCII and binary STL. Every facet becomes three positions of its
// own, its normal as stored, three vertex records and one face; data that
// cannot be used sets meshReadFailed and leaves the mesh empty.
class StlLoader : public AbstractLoader
{
public:
    explicit StlLoader(OrbTexturedMesh* mesh);

protected:
    bool OpenDevice(QIODevice& device) override;
    void Parse(QIODevice& device) override;
    void Finish() override;

private:
    enum Kind : int32_t
    {
        Binary = 0,
        Ascii = 1,
        Unknown = 2,
    };

    void CountFacets(QIODevice& device);
    void ParseAscii(QIODevice& device);
    void ParseBinary(QIODevice& device);
    void BuildMesh();
    void ReportProgress(uint64_t done);

    int32_t stlKind = Unknown;
    uint64_t facetCount = 0;
    // Binary facets come with their records and faces.
    bool binaryBuilt = false;
    Stopwatch progressClock;
    double progressInterval = 1.0;
};

// Loads one STL file into the mesh and returns what the loader noticed.
ImportResultFlags LoadStlFile(const QFileInfo& file, OrbTexturedMesh* mesh);
