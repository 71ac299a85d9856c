#pragma once

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmoratest {

// The loopback HTTP CONNECT proxy run as a process of its own (the program
// velmora_loopback_proxy_process), which a suite ends or turns with a
// signal as the system or the proxy's operator would: SIGTERM and SIGKILL
// end it, SIGUSR1 turns it to asking for credentials it takes from no one,
// SIGUSR2 to refusing the port. Killed with the suite's end at the latest.
class ProxyProcess
{
public:
    ProxyProcess() = default;
    ProxyProcess(const ProxyProcess&) = delete;
    ProxyProcess& operator=(const ProxyProcess&) = delete;
    ~ProxyProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Reap();
        }
        if (m_output >= 0)
            ::close(m_output);
    }

    // Started and listening; false when the program could not start.
    bool Start(const std::string& program, const std::string& user, const std::string& password)
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        posix_spawn_file_actions_addclose(&actions, pipe[1]);
        // The suite's own signal mask would be inherited; the program blocks what it takes.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        std::string name = program;
        std::string u = user;
        std::string p = password;
        char* argv[] = {&name[0], &u[0], &p[0], nullptr};
        const int spawned = ::posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(pipe[1]);
        m_output = pipe[0];
        if (spawned != 0) {
            m_pid = -1;
            return false;
        }
        const std::string line = ReadLine();
        if (line.rfind("port ", 0) != 0)
            return false;
        m_port = static_cast<uint16_t>(std::stoi(line.substr(5)));
        return m_port != 0;
    }

    uint16_t Port() const { return m_port; }

    // Any thread. Back once the signal has taken effect: the proxy turned
    // and its open tunnels cut, or the process ended and reaped.
    bool Send(int signal)
    {
        if (m_pid <= 0 || ::kill(m_pid, signal) != 0)
            return false;
        if (signal == SIGUSR1 || signal == SIGUSR2)
            return ReadLine() == "turned";
        return Reap();
    }

    // The asks the turned proxy has answered, its refusals; -1 when it
    // cannot tell (it has ended, or never turned).
    int TurnedAwayAsks()
    {
        if (m_pid <= 0 || ::kill(m_pid, SIGHUP) != 0)
            return -1;
        const std::string line = ReadLine();
        return line.rfind("asks ", 0) == 0 ? std::stoi(line.substr(5)) : -1;
    }

private:
    // A line the program wrote, or empty when it wrote none within a
    // minute: a limit for a program that has failed, not a measure of speed.
    std::string ReadLine()
    {
        std::string line;
        char c = 0;
        for (;;) {
            pollfd ready{m_output, POLLIN, 0};
            const int polled = ::poll(&ready, 1, 60000);
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0 || ::read(m_output, &c, 1) != 1)
                return std::string();
            if (c == '\n')
                return line;
            line += c;
        }
    }

    bool Reap()
    {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0) {
            if (errno != EINTR)
                return false;
        }
        m_pid = -1;
        return true;
    }

    pid_t m_pid = -1;
    int m_output = -1;
    uint16_t m_port = 0;
};

} // namespace velmoratest
