#include "widgets/messagebox/MessageBoxObservers.h"

MessageBoxObserverList& MessageBoxObservers()
{
    // Never destroyed: a box shown by a thread that outlives static
    // destruction at exit still finds a valid list.
    static MessageBoxObserverList* const observers = new MessageBoxObserverList;
    return *observers;
}

void AnnounceMessageBox(QObject* firstButton, QObject* secondButton, const QString& text)
{
    MessageBoxObservers().Notify(&IMessageBoxObserver::Announce, MessageBoxAnnouncement{firstButton, secondButton, text});
}
