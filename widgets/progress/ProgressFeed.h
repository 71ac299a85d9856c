#pragma once

#include "widgets/progress/IProgressObserver.h"

#include <QString>

#include <memory>

class QLabel;
class QProgressBar;

// Carries the progress the log hub reports to the progress widgets and
// observers registered here, always on the GUI thread: a report from any
// thread stores the latest percent and label and queues one update, so
// bursts of reports coalesce and only the latest is shown.
//
// The GUI log mirror of the application core offers the same four
// registrations; this feed stands in for them until that mirror exists.
namespace progressfeed {

// The percentage of a fraction: truncated toward zero, clamped to 0..100.
int PercentOf(float fraction);
// The label of a report: the status translation of the text without a
// trailing "...", then "... <percent>%", then two blanks; only the two
// blanks when the text is empty.
QString LabelText(const QString& text, int percent);

// Observers are held weakly and told the percent on the GUI thread.
void AddProgressObserver(const std::shared_ptr<vutil::IProgressObserver<int>>& observer);
void RemoveProgressObserver(const std::shared_ptr<vutil::IProgressObserver<int>>& observer);
// Either may be null. A widget that is destroyed while registered is
// skipped; it should still be removed first.
void AddProgressWidgets(QProgressBar* bar, QLabel* label);
void RemoveProgressWidgets(QProgressBar* bar, QLabel* label);

} // namespace progressfeed
