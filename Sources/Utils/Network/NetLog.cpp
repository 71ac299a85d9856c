#include "Sources/Utils/Network/NetLog.h"

#include <cstdarg>
#include <cstdio>

NetLog& NetLog::Instance()
{
    static NetLog log;
    return log;
}

void NetLog::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_sink = std::move(sink);
}

void NetLog::Log(int level, const char* text)
{
    if (!text || level > 1)
        return;
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_sink)
        m_sink(QString::fromLatin1(text));
}

void NetLog::Printf(int level, const char* format, ...)
{
    if (level > 1 || !format)
        return;
    char text[4093];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    Instance().Log(level, text);
}
