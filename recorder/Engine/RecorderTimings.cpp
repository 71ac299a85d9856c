/*
 * Keeps the recorder's waits in atomics, so one thread can change a wait while another reads it
 * without a lock.
 */
#include "recorder/Engine/RecorderTimings.h"

#include <atomic>

namespace rectimings {
namespace {
std::atomic<int> g_shotTimeout{20000};
std::atomic<int> g_sequentialWait{15000};
std::atomic<int> g_switch{100};
std::atomic<int> g_settle{1000};
} // namespace

int ShotTimeoutMs() { return g_shotTimeout.load(); }
void SetShotTimeoutMs(int ms) { g_shotTimeout.store(ms); }
int SequentialWaitMs() { return g_sequentialWait.load(); }
void SetSequentialWaitMs(int ms) { g_sequentialWait.store(ms); }
int SequentialSwitchMs() { return g_switch.load(); }
int SequentialSettleMs() { return g_settle.load(); }
// Two separate stores: a reader in between can see the new switch pause with the old settle pause.
void SetSequentialPausesMs(int switchMs, int settleMs)
{
    g_switch.store(switchMs);
    g_settle.store(settleMs);
}

} // namespace rectimings
