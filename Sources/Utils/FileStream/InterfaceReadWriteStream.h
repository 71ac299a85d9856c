#pragma once

#include "Sources/Utils/BiVector/BiString.h"

class IRecDevice;

// The operations of a recording-file stream. Readers and writers of one
// file format derive from it; what a format does not offer answers false.
class InterfaceReadWriteStream
{
public:
    virtual ~InterfaceReadWriteStream() = default;
    virtual bool OpenRead(const BiString& name) = 0;
    virtual bool OpenWrite(const BiString& name) = 0;
    virtual void MakeFileName() = 0;
    virtual void CloseRead() = 0;
    virtual void CloseWrite() = 0;
    virtual bool ReadHeader() = 0;
    virtual bool WriteHeader() = 0;
    virtual bool ReadIndex() { return true; }
    virtual bool WriteIndex() { return true; }
    virtual bool ReadFrame(int) { return false; }
    virtual bool ReadDeviceFrame(BiString, int) { return false; }
    virtual bool WriteNextDeviceFrame(IRecDevice&) { return false; }
    virtual bool BeginRead() { return false; }
    virtual bool WriteDeviceFrames(IRecDevice&) { return false; }
};
