#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <QString>

#include <functional>

class QIODevice;

// Copies a byte count from an input to an output in chunks of at most
// 20 MiB, reporting progress (0.0 first, then once per chunk) with a label.
// Results: 0 everything copied, 1 the output took fewer bytes than offered,
// 2 any other failure; `error` is cleared on entry and describes a failure.
// An input or output that is not open is opened (a QIODevice output in
// append mode); both are left open whatever the result.
namespace vstreams {

constexpr int64_t CopyChunkBytes = 20971520;

using CopyProgress = std::function<void(float fraction, const char* label)>;

// The reporter used when a copy is given none. Start-up installs one that
// forwards to the log hub's progress channel; until then nothing is reported.
void SetCopyProgressReporter(CopyProgress reporter);

int CopyStreamToDevice(QString& error, const std::shared_ptr<IStream>& input, QIODevice* output,
                       int64_t count, const char* label, const CopyProgress& progress = {});
int CopyDeviceToDevice(QString& error, QIODevice* input, QIODevice* output, int64_t count,
                       const char* label, const CopyProgress& progress = {});
int CopyDeviceToStream(QString& error, QIODevice* input, const std::shared_ptr<IStream>& output,
                       int64_t count, const char* label, const CopyProgress& progress = {});

} // namespace vstreams
