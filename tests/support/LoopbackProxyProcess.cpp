// The loopback HTTP CONNECT proxy as a program of its own, so that a suite
// can end it as the system ends a proxy: SIGTERM (it closes its tunnels and
// leaves) or SIGKILL (the kernel closes them, nothing of it runs on).
// SIGUSR1 turns it to asking for credentials it takes from no one, SIGUSR2
// to refusing the port; the tunnels open then are cut, and it writes
// "turned" once they are; SIGHUP has it write "asks <n>", how many asks
// it has answered so since. Arguments: user and password. It writes
// "port <n>" once it listens, and ends with the process that started it.
#include "tests/support/LoopbackProxy.h"

#include <csignal>
#include <cstdio>

#include <pthread.h>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s user password\n", argv[0]);
        return 2;
    }
    // A suite that crashes takes its proxy with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Blocked before the proxy's threads start, so that only sigwait below
    // takes these signals and nothing runs in a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    sigaddset(&signals, SIGHUP);
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    velmoratest::LoopbackProxy proxy(velmoratest::LoopbackProxy::Protocol::HttpConnect, argv[1], argv[2]);
    if (!proxy.Start())
        return 1;
    std::printf("port %u\n", unsigned(proxy.Port()));
    std::fflush(stdout);
    for (;;) {
        int received = 0;
        if (::sigwait(&signals, &received) != 0)
            continue;
        if (received == SIGTERM) {
            proxy.Stop();
            return 0;
        }
        if (received == SIGHUP) {
            std::printf("asks %d\n", proxy.TurnedAwayAsks());
        } else {
            proxy.TurnAwayFromNow(received == SIGUSR1 ? 407 : 403);
            std::printf("turned\n");
        }
        std::fflush(stdout);
    }
}
