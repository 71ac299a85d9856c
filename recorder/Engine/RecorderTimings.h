#pragma once

// Process-wide waits of the recorder, in milliseconds. Tests lower them.
namespace rectimings {

// A shot gives up when its devices have not delivered by then (20000).
int ShotTimeoutMs();
void SetShotTimeoutMs(int ms);
// A sequential capture waits this long for one device's frame (15000).
int SequentialWaitMs();
void SetSequentialWaitMs(int ms);
// The pauses of a sequential capture around switching devices (100, 1000).
int SequentialSwitchMs();
int SequentialSettleMs();
void SetSequentialPausesMs(int switchMs, int settleMs);

} // namespace rectimings
