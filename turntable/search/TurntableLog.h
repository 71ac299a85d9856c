#pragma once

#include <QString>

#include <string>

namespace turntable {

// Device texts (port names, descriptions, replies) go into log lines cut to
// their first `maxBytes` bytes, so a chattering device cannot flood the log.
inline QString LogText(const std::string& text, int maxBytes)
{
    return QString::fromStdString(text.substr(0, static_cast<size_t>(maxBytes)));
}

} // namespace turntable
