/*
 * Answers modal message boxes from a test and runs test code on a second thread. The observer
 * records each box it is told of, then queues the answer to the box, so the click or key arrives
 * through the box thread's event loop instead of inside the notification. The worker helper keeps
 * the calling thread's events running meanwhile, which lets a worker's request to that thread be
 * served.
 */
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

namespace velmoratest {

BoxAnswerer::BoxAnswerer(Answer answer, std::function<void(QWidget*)> beforeAnswer)
    : m_answer(answer), m_beforeAnswer(std::move(beforeAnswer))
{
}

void BoxAnswerer::OnMessageBox(QObject* firstButton, QObject* secondButton, QString text)
{
    auto* ok = qobject_cast<QWidget*>(firstButton);
    QWidget* box = ok ? ok->window() : nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back({firstButton, secondButton, text, QThread::currentThread(), box && box->isVisible()});
    }
    if (!box)
        return;
    QObject* target = nullptr;
    switch (m_answer) {
    case Answer::FirstButton:
        target = firstButton;
        break;
    case Answer::SecondButton:
        target = secondButton;
        break;
    case Answer::ThirdButton:
        target = box->findChild<QAbstractButton*>(QStringLiteral("btnCancel2"));
        break;
    case Answer::Escape:
        break;
    }
    // Copied into the queued lambda, which therefore needs nothing from this object when it runs
    // later.
    auto before = m_beforeAnswer;
    QMetaObject::invokeMethod(
        box,
        [box, target, before] {
            if (before)
                before(box);
            // A null target means Escape, but also a ThirdButton answer for a box that has no
            // btnCancel2.
            if (target)
                static_cast<QAbstractButton*>(target)->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        },
        Qt::QueuedConnection);
}

std::vector<SeenBox> BoxAnswerer::Seen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
}

ScopedAnswerer::ScopedAnswerer(Answer answer, std::function<void(QWidget*)> beforeAnswer)
    : m_answerer(std::make_shared<BoxAnswerer>(answer, std::move(beforeAnswer)))
{
    MessageBoxObservers().Add(m_answerer);
}

ScopedAnswerer::~ScopedAnswerer()
{
    MessageBoxObservers().Remove(m_answerer);
}

bool RunOnWorker(const std::function<void()>& work, int timeoutMs)
{
    QThread* worker = QThread::create(work);
    QEventLoop loop;
    bool finished = false;
    // With the loop as context, the lambda runs on the calling thread, so the plain bool is
    // written and read on one thread.
    QObject::connect(worker, &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // A worker still running is left to the process's end rather than
    // destroyed while it runs.
    if (!finished)
        return false;
    worker->wait();
    delete worker;
    return true;
}

} // namespace velmoratest
