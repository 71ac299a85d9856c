#include "tests/Sources/Velmora/Entry/LoopbackHttpSink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

LoopbackHttpSink::LoopbackHttpSink()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(m_listener, 4);
    socklen_t length = sizeof(address);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttpSink::~LoopbackHttpSink()
{
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    m_thread.join();
}

bool LoopbackHttpSink::Wait(int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_done.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_done.load();
}

void LoopbackHttpSink::Serve()
{
    pollfd waiting{m_listener, POLLIN, 0};
    if (::poll(&waiting, 1, 60000) <= 0 || !(waiting.revents & POLLIN))
        return;
    const int connection = ::accept(m_listener, nullptr, nullptr);
    if (connection < 0)
        return;
    std::string request;
    char buffer[4096];
    size_t expected = std::string::npos;
    while (expected == std::string::npos || request.size() < expected) {
        pollfd reading{connection, POLLIN, 0};
        if (::poll(&reading, 1, 10000) <= 0)
            break;
        const ssize_t got = ::read(connection, buffer, sizeof(buffer));
        if (got <= 0)
            break;
        request.append(buffer, static_cast<size_t>(got));
        const size_t headersEnd = request.find("\r\n\r\n");
        if (expected == std::string::npos && headersEnd != std::string::npos) {
            size_t bodyLength = 0;
            const size_t field = request.find("Content-Length:");
            if (field != std::string::npos && field < headersEnd)
                bodyLength = std::strtoul(request.c_str() + field + 15, nullptr, 10);
            expected = headersEnd + 4 + bodyLength;
        }
    }
    const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    static_cast<void>(::write(connection, answer, sizeof(answer) - 1));
    ::close(connection);
    m_request = request;
    m_done.store(true);
}
