#pragma once

#include <QString>

#include <functional>
#include <memory>

// The progress that code below the widget library shows while it works: a
// display of its own (a dialog or the status bar) and the one process-wide
// progress plate. Start-up installs the widget library's holder and plate
// (InstallProgressDisplayHooks in widgets/progress); until then, and in
// tests that install nothing, the displays show nothing.
namespace vprogress {

// One piece of work's display. It closes what it shows when it goes. Use it
// on the thread that made it; the installed one is GUI-thread only.
class IProgressDisplay
{
public:
    virtual ~IProgressDisplay() = default;
    // With a dialog: the title and label in a modal progress dialog. Without:
    // the status bar with the range minimum..maximum, value 0 and the label.
    virtual void Show(const QString& title, const QString& label, bool useDialog, int minimum, int maximum) = 0;
    virtual void Close() = 0;
};

using DisplayFactory = std::function<std::unique_ptr<IProgressDisplay>()>;
using ShowPlateHook = std::function<void(const QString& caption, const QString& suffix)>;
using HidePlateHook = std::function<void()>;

// Any thread. Empty callables remove the installed ones.
void InstallDisplayFactory(DisplayFactory factory);
void InstallPlateHooks(ShowPlateHook show, HidePlateHook hide);

// Never null: without a factory, a display that shows nothing.
std::unique_ptr<IProgressDisplay> MakeDisplay();

// Any thread, as the plate itself allows.
void ShowPlate(const QString& caption, const QString& suffix);
void HidePlate();

// Hides the plate when it goes, so that an owner ending amid its work
// leaves no plate behind.
class PlateScope
{
public:
    PlateScope() = default;
    ~PlateScope() { HidePlate(); }
    PlateScope(const PlateScope&) = delete;
    PlateScope& operator=(const PlateScope&) = delete;
};

} // namespace vprogress
