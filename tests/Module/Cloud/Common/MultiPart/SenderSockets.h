#pragma once
// What this process's own TCP sockets do, read from the kernel: a loopback
// peer in the same process can ask, while it serves a request, how the
// socket that sent it was set.
#include <QtGlobal>

#include <optional>

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>
#include <sys/socket.h>

namespace multiparttest {

// Whether this process's socket from 127.0.0.1:localPort to
// 127.0.0.1:remotePort sends each piece as it is written (TCP_NODELAY);
// empty when no such socket is open.
inline std::optional<bool> SendsAtOnce(quint16 localPort, quint16 remotePort)
{
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return std::nullopt;
    std::optional<bool> found;
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = ::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0')
            continue;
        sockaddr_in local{}, remote{};
        socklen_t localSize = sizeof local, remoteSize = sizeof remote;
        if (::getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            ::getpeername(int(fd), reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != localPort || ntohs(remote.sin_port) != remotePort)
            continue;
        int noDelay = 0;
        socklen_t size = sizeof noDelay;
        if (::getsockopt(int(fd), IPPROTO_TCP, TCP_NODELAY, &noDelay, &size) == 0)
            found = noDelay != 0;
    }
    ::closedir(fds);
    return found;
}

} // namespace multiparttest
