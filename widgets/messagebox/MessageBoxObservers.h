#pragma once

#include "Sources/Utils/Observers/ThreadSafeObserver.h"

#include <QString>

class QObject;

// What an observer learns of a box that is about to run its modal loop.
struct MessageBoxAnnouncement
{
    QObject* firstButton = nullptr;
    QObject* secondButton = nullptr;
    QString text;
};

// Told of every message box just before its modal loop starts, on the
// box's thread. The built-in UI self tests answer boxes this way; an
// observer that answers must post its click (a queued call), because the
// modal loop has not started yet when it is told.
class IMessageBoxObserver
{
public:
    virtual ~IMessageBoxObserver() = default;
    virtual void OnMessageBox(QObject* firstButton, QObject* secondButton, QString text) = 0;

    // The entry the observer list calls.
    void Announce(const MessageBoxAnnouncement& box) { OnMessageBox(box.firstButton, box.secondButton, box.text); }
};

using MessageBoxObserverList = vutil::ThreadSafeObserver<IMessageBoxObserver>;

// The process-wide list; observers are held weakly, so one that has been
// destroyed is skipped. Any thread may add and remove observers.
MessageBoxObserverList& MessageBoxObservers();

// Tells every live observer, in list order, with a copy of the text.
void AnnounceMessageBox(QObject* firstButton, QObject* secondButton, const QString& text);
