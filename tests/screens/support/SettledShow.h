#pragma once

// Waiting for a shown dialog's size to come back from the X server.
//
// Every program dialog makes its native window at construction, so its
// show resizes a window the server already holds: the fit's resizes are
// configure requests, and each is confirmed by a notice that sets the
// widget's size to the one it confirms. On a busy display the test's next
// event pass can take an early notice (the creation size or a fit's first
// step) before the last one arrives; for that moment the dialog is smaller
// than its own fixed size. A fitted dialog is settled when its size lies
// within its own limits again.
#include <QSize>
#include <QTest>
#include <QWidget>

namespace screenstest {

inline bool SizeWithinItsLimits(const QWidget& widget)
{
    const QSize size = widget.size();
    return size.expandedTo(widget.minimumSize()) == size && size.boundedTo(widget.maximumSize()) == size;
}

// The ceiling only bounds a hang: a notice that never comes fails the
// caller's size check after it.
inline bool WaitForSettledSize(QWidget& widget, int ceilingMs = 20000)
{
    return QTest::qWaitFor([&] { return SizeWithinItsLimits(widget); }, ceilingMs);
}

} // namespace screenstest
