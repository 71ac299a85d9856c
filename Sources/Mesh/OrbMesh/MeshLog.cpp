/*
 * Hands mesh errors to one of two replaceable sinks, one taking a text argument and the other a
 * pair of numbers. A single mutex guards both and is held only while a sink is copied or
 * exchanged, not while it runs. If the matching sink is empty, the line is composed here and
 * printed to stderr.
 */
#include "Sources/Mesh/OrbMesh/MeshLog.h"

#include <cstdio>
#include <mutex>

namespace vmesh {

namespace {

std::mutex& SinkMutex()
{
    // Built on first use, so code running during static initialisation can already log or install
    // a sink.
    static std::mutex mutex;
    return mutex;
}

MeshErrorSink& Sink()
{
    static MeshErrorSink sink;
    return sink;
}

MeshErrorNumbersSink& NumbersSink()
{
    static MeshErrorNumbersSink sink;
    return sink;
}

} // namespace

MeshErrorSink SetMeshErrorSink(MeshErrorSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    MeshErrorSink previous = std::move(Sink());
    // A moved-from std::function has an unspecified state, so the slot is refilled before the lock
    // is released.
    Sink() = std::move(sink);
    return previous;
}

std::string ComposeMeshErrorLine(const std::string& messageKey, const std::string& argument)
{
    std::string message = messageKey;
    const size_t placeholder = message.find("%s");
    // A key without the placeholder stays as it is and the argument is dropped.
    if (placeholder != std::string::npos)
        message.replace(placeholder, 2, argument);
    return "ERROR: " + message;
}

void LogMeshErrorWithArg(const std::string& messageKey, const std::string& argument)
{
    // Copy the sink out of the lock so a sink may log or reinstall itself.
    MeshErrorSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = Sink();
    }
    if (sink) {
        sink(messageKey, argument);
        return;
    }
    const std::string line = ComposeMeshErrorLine(messageKey, argument);
    std::fprintf(stderr, "%s\n", line.c_str());
}

MeshErrorNumbersSink SetMeshErrorNumbersSink(MeshErrorNumbersSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    MeshErrorNumbersSink previous = std::move(NumbersSink());
    NumbersSink() = std::move(sink);
    return previous;
}

std::string ComposeMeshErrorLine(const std::string& messageKey, int first, int second)
{
    std::string message = messageKey;
    size_t from = 0;
    for (const int value : {first, second}) {
        const size_t placeholder = message.find("%d", from);
        if (placeholder == std::string::npos)
            break;
        const std::string text = std::to_string(value);
        message.replace(placeholder, 2, text);
        // Continues behind the inserted digits, so the second number goes to the next placeholder:
        // "%d of %d" with 3 and 7 becomes "ERROR: 3 of 7".
        from = placeholder + text.size();
    }
    return "ERROR: " + message;
}

void LogMeshErrorWithArg(const std::string& messageKey, int first, int second)
{
    MeshErrorNumbersSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = NumbersSink();
    }
    if (sink) {
        sink(messageKey, first, second);
        return;
    }
    const std::string line = ComposeMeshErrorLine(messageKey, first, second);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void LogMeshError(const std::string& messageKey)
{
    // Shares the text sink; a "%s" in the key would be replaced by nothing in the composed line.
    LogMeshErrorWithArg(messageKey, std::string());
}

} // namespace vmesh
