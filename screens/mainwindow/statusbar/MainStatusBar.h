#pragma once

#include "widgets/progress/StatusBarProgress.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <mutex>

// The thread-safe front of the main window's status-bar progress. Any
// thread may call it; each call stores its values and emits its signal in
// one step under the lock, and the signals reach the receiver's slots
// "OnStatusBarSetRange(int,int)", "OnStatusBarSetValue(int)",
// "OnStatusBarSetVisible(bool)" and "OnStatusBarSetLabel(QString)" (queued
// when the caller is not the receiver's thread).
//
// The process-wide one sits in the status-bar progress cell
// (SetStatusBarProgress), which the progress dialog holder reads. A worker
// may still hold a copy when the window is cleaned up, so the object is
// shared-owned; once unbound every call does nothing. The lock is recursive
// so a slot that calls back during a direct emit cannot deadlock.
class MainStatusBar : public QObject, public IStatusBarProgress
{
    Q_OBJECT
public:
    // GUI thread. Unbinds the one installed before, makes a new one bound to
    // the receiver (the main window) and installs it. Null receiver: nothing
    // is installed and the answer is empty.
    static std::shared_ptr<MainStatusBar> Bind(QObject* receiver);
    // GUI thread. Unbinds the installed one and empties the cell; harmless
    // when nothing is installed.
    static void Release();
    // The installed one, empty when none is (or the cell holds another kind).
    static std::shared_ptr<MainStatusBar> Installed();

    explicit MainStatusBar(QObject* receiver);
    ~MainStatusBar() override;

    // The maximum is raised to at least the minimum; the value becomes the
    // minimum.
    void SetRange(int minimum, int maximum) override;
    // Clamped into [minimum, maximum].
    void SetValue(int value) override;
    void SetVisible(bool visible) override;
    void SetLabel(const QString& text) override;
    // The last stored flag (of the calls, not of the widget).
    bool IsVisible() const;

    int Minimum() const;
    int Maximum() const;
    int Value() const;

    // Later calls do nothing; waits for a call that is emitting.
    void Unbind();
    bool IsBound() const;

signals:
    void SignalSetRange(int minimum, int maximum);
    void SignalSetValue(int value);
    void SignalSetVisible(bool visible);
    void SignalSetLabel(QString text);

private:
    mutable std::recursive_mutex m_lock;
    QPointer<QObject> m_receiver;
    bool m_bound = true;
    int m_maximum = 0;
    int m_minimum = 0;
    int m_value = 0;
    bool m_visible = false;
};
