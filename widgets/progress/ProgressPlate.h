#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class ProgressPlatePresenter;
class QWidget;

// The one process-wide progress plate. Any thread may show, update and
// hide it at any time, also before it is created and during shut-down:
// without a presenter every call does nothing. Show and hide run at once on
// the GUI thread and are queued from other threads; caption, suffix and
// value are always queued, so they appear when the GUI thread's event loop
// runs next.

void ShowProgressPlate(QString caption, QString suffix);
void HideProgressPlate();
void SetProgressPlateCaption(QString caption);
void SetProgressPlateSuffix(QString suffix);
void SetProgressPlateValue(int percent);

// Keeps the presenter. A thread that signals the presenter holds the
// holder's lock while it does, and the presenter leaves the holder first
// thing in its destructor, so no call reaches a presenter being destroyed,
// whoever destroys it (DestroyProgressPlate, or the main window deleting its
// children).
class ProgressPlateHolder
{
public:
    ProgressPlateHolder() = default;
    ~ProgressPlateHolder();
    ProgressPlateHolder(const ProgressPlateHolder&) = delete;
    ProgressPlateHolder& operator=(const ProgressPlateHolder&) = delete;

    // Calls the action with the presenter, if there is one, and reports
    // whether there was. Off the presenter's thread the action runs under
    // the lock and may only emit the presenter's signals (queued).
    bool WithPresenter(const std::function<void(ProgressPlatePresenter&)>& action);
    // GUI thread: the presenter kept, or null.
    ProgressPlatePresenter* Presenter() const;
    // Forgets the presenter if it is the one kept.
    void Forget(ProgressPlatePresenter* presenter);

private:
    friend void CreateProgressPlate(ProgressPlateHolder& holder, QWidget* parent);
    friend void DestroyProgressPlate(ProgressPlateHolder& holder);

    mutable std::mutex m_mutex;
    ProgressPlatePresenter* m_presenter = nullptr;
};

// The process-wide holder the free functions use.
ProgressPlateHolder& GetProgressPlate();
// GUI thread. With a parent (the main window), builds the presenter and
// its plate on it, replacing one held before; with null does nothing.
void CreateProgressPlate(ProgressPlateHolder& holder, QWidget* parent);
// GUI thread: deletes the presenter and empties the holder.
void DestroyProgressPlate(ProgressPlateHolder& holder);

// Hides the plate when it goes away. Keep it by a ProgressPlateScopePtr.
struct ProgressPlateScope
{
};
// Hides the plate and frees the scope; a null scope does nothing.
void DeleteProgressPlateScope(ProgressPlateScope* scope);
using ProgressPlateScopePtr = std::unique_ptr<ProgressPlateScope, void (*)(ProgressPlateScope*)>;
ProgressPlateScopePtr MakeProgressPlateScope();
