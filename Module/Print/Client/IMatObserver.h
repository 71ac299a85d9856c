#pragma once

// Told by a print-service client when an upload has ended. The client calls
// it on its notification thread.

#include <QtGlobal>

class IMatObserver
{
public:
    virtual ~IMatObserver() = default;
    // The new model's index, or all ones when the upload failed.
    virtual void OnModelUploaded(quint64 modelIndex) { Q_UNUSED(modelIndex); }
    // Room for further notifications; nothing sends them yet.
    virtual void OnReserved1() {}
    virtual void OnReserved2() {}
    virtual void OnReserved3() {}
    virtual void OnReserved4() {}
};
