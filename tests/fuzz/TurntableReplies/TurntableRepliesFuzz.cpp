// Device replies as they arrive from a serial line, in chunks of any size,
// and the rotation replies among them as they are matched to the motions sent.
#include "turntable/protocol/PendingMotions.h"
#include "turntable/protocol/TurntableReplies.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    turntable::TurntableReplyParser parser;
    turntable::PendingMotions motions;
    motions.Sent("RotateSteps", "1");
    motions.Sent("RotateSteps", "-1");
    motions.Sent("RotateSteps", "14080");
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first byte picks a chunk length, so splits land everywhere.
    const size_t chunk = size == 0 ? 1 : 1 + data[0] % 32;
    for (size_t at = 0; at < text.size(); at += chunk) {
        for (const auto& reply : parser.ParseReplies(text.substr(at, chunk))) {
            turntable::ParseReplyNumber(reply.value);
            if (reply.value == "Processing") {
                motions.OnStarted(reply.command, reply.argument);
            } else if (motions.OnEnded(reply.command, reply.argument)) {
                // The studio's next turn, stopped at once half the time.
                motions.Sent(reply.command, reply.argument);
                if (data[0] & 1)
                    motions.Canceled();
            }
        }
    }
    return 0;
}
