#pragma once

#include <QElapsedTimer>

// The time a retrying request may still take on this thread. A retry loop
// opens one for its run; every blocking wait of the cloud layer on that
// thread (the wait for an answer, for a download's first bytes, the pause
// between attempts) asks Bound for its length, so the whole loop ends by its
// limit even while an attempt is under way, not only once it has returned.
// Loops may nest; the tightest limit holds.
class RetryDeadline
{
public:
    // limitMs > 0: the loop ends that long after now. 0: the loop takes the
    // limit of the first wait made under it (its request's own time limit,
    // as a single request would wait), counted from that wait's start;
    // without any such wait it has none.
    explicit RetryDeadline(int limitMs);
    ~RetryDeadline();
    RetryDeadline(const RetryDeadline&) = delete;
    RetryDeadline& operator=(const RetryDeadline&) = delete;

    // Whether this loop's limit has been reached.
    bool Passed() const;

    // How long a wait on this thread whose own limit is ownMs (0: none) may
    // last: ownMs cut to what is left of every open loop's limit, at least
    // 1 ms; 0 when neither the wait nor a loop has a limit.
    static int Bound(int ownMs);
    // ms (> 0) cut to what is left of every open loop's limit, at least 1 ms,
    // for a wait that is not the loop's request and so sets no loop's limit.
    static int Within(int ms);

    // Waits ms, cut to what is left of the open loops' limits (a pause sets
    // no loop's limit). On the application's thread the event loop
    // runs meanwhile, so a window is never held by a retry's pause.
    static void Pause(int ms);

private:
    // ms cut to every open loop's remaining time; a request's own limit
    // also becomes the limit of a loop that has none yet.
    static int Cut(int ms, bool requestLimit);

    QElapsedTimer m_clock;
    qint64 m_limitMs = 0; // 0: not yet known
    RetryDeadline* m_outer = nullptr;
};
