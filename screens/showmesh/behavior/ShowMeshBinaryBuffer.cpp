#include "screens/showmesh/behavior/ShowMeshBinaryBuffer.h"

std::unique_ptr<BinaryBuffer> MakeBinaryBuffer(const TexturedMeshJsonBin& package)
{
    auto buffer = std::make_unique<BinaryBuffer>();
    buffer->mainFileName = package.jsonName;
    buffer->mainData = package.jsonData;
    // The binary chunk the document names travels first among its files.
    buffer->textureNames << package.binName;
    buffer->textureData << package.binData;
    buffer->textureNames += package.textureNames;
    buffer->textureData += package.textureData;
    buffer->package = package;
    return buffer;
}
