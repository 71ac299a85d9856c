#include "Sources/Utils/Threads/QtOwnThreads.h"

#include "Sources/Utils/Threads/HandOff.h"

#if defined(VELMORA_THREAD_SANITIZER)
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdint>

// Qt's hook table for tools (qhooks_p.h): entry 3 is called with every new
// QObject, on the thread that makes it. A thread's event dispatcher is made
// on the thread itself before its run starts.
extern quintptr qtHookData[];
#endif

namespace vexathread {

#if defined(VELMORA_THREAD_SANITIZER)
namespace {

constexpr int kAddQObjectHook = 3;
using AddQObjectCallback = void (*)(QObject*);
AddQObjectCallback g_nextHook = nullptr;

// Qt's own worker threads, by the name Qt gives them or, where it gives
// none, by their class.
bool IsQtsOwnThread(const QThread* thread)
{
    static const QStringList names{QStringLiteral("QNetworkAccessManager thread"), QStringLiteral("Qt bearer thread"),
                                   QStringLiteral("Thread (pooled)")};
    static const QStringList classes{QStringLiteral("QDBusConnectionManager"), QStringLiteral("QFileInfoGatherer"),
                                     QStringLiteral("QXcbEventQueue")};
    if (!thread)
        return false;
    // The look at the thread's object is the detector's own bookkeeping, made
    // on the new thread as it starts. Whoever started the thread may delete
    // the object once Qt's wait returned, an order the detector cannot see
    // when the thread had ended before the wait: the look is kept from it.
    IgnoreOwnAccessesBegin();
    bool own = false;
    {
        const QString name = thread->objectName();
        own = name.isEmpty() ? classes.contains(QString::fromLatin1(thread->metaObject()->className()))
                             : names.contains(name);
    }
    IgnoreOwnAccessesEnd();
    return own;
}

thread_local bool t_leftToQt = false;

// Made once on each of Qt's own threads; the end comes with the thread's
// own storage, before the detector checks that a finished thread left no
// ignore open.
struct LeftToQt
{
    LeftToQt()
    {
        IgnoreOwnAccessesBegin();
        t_leftToQt = true;
    }
    ~LeftToQt()
    {
        t_leftToQt = false;
        IgnoreOwnAccessesEnd();
    }
};

void OnNewObject(QObject* object)
{
    thread_local bool checked = false;
    if (!checked) {
        checked = true;
        if (IsQtsOwnThread(QThread::currentThread())) {
            thread_local LeftToQt leftToQt;
            (void)leftToQt;
        }
    }
    if (g_nextHook)
        g_nextHook(object);
}

} // namespace
#endif

OurWorkOnQtsThread::OurWorkOnQtsThread()
{
#if defined(VELMORA_THREAD_SANITIZER)
    m_wasLeft = t_leftToQt;
    if (m_wasLeft)
        IgnoreOwnAccessesEnd();
#endif
}

OurWorkOnQtsThread::~OurWorkOnQtsThread()
{
#if defined(VELMORA_THREAD_SANITIZER)
    if (m_wasLeft)
        IgnoreOwnAccessesBegin();
#endif
}

void LeaveQtsOwnThreadsToQt()
{
#if defined(VELMORA_THREAD_SANITIZER)
    if (qtHookData[kAddQObjectHook] == reinterpret_cast<quintptr>(&OnNewObject))
        return;
    g_nextHook = reinterpret_cast<AddQObjectCallback>(qtHookData[kAddQObjectHook]);
    qtHookData[kAddQObjectHook] = reinterpret_cast<quintptr>(&OnNewObject);
#endif
}

} // namespace vexathread
