#include "tests/screens/support/ScriptedBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QDialog>

#include <set>

namespace screentest {

std::shared_ptr<ScriptedBoxes> ScriptedBoxes::Install(std::deque<BoxAnswer> script, BoxAnswer fallback)
{
    auto boxes = std::make_shared<ScriptedBoxes>();
    boxes->m_script = std::move(script);
    boxes->m_fallback = fallback;
    MessageBoxObservers().Add(boxes);
    return boxes;
}

ScriptedBoxes::~ScriptedBoxes() = default;

void ScriptedBoxes::OnMessageBox(QObject* firstButton, QObject* secondButton, QString text)
{
    BoxAnswer answer;
    std::function<void()> before;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(text);
        answer = m_fallback;
        if (!m_script.empty()) {
            answer = m_script.front();
            m_script.pop_front();
        }
        before = std::move(m_beforeAnswer);
        m_beforeAnswer = nullptr;
    }
    auto* first = qobject_cast<QWidget*>(firstButton);
    QWidget* box = first ? first->window() : nullptr;
    if (!box)
        return;
    QObject* target = nullptr;
    if (answer == BoxAnswer::First)
        target = firstButton;
    else if (answer == BoxAnswer::Second)
        target = secondButton;
    else if (answer == BoxAnswer::Third)
        target = box->findChild<QAbstractButton*>(QStringLiteral("btnCancel2"));
    QPointer<QWidget> guard(box);
    QMetaObject::invokeMethod(
        box,
        [guard, target, before] {
            if (before)
                before();
            if (!guard)
                return;
            if (target)
                static_cast<QAbstractButton*>(target)->click();
            else if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                dialog->reject();
        },
        Qt::QueuedConnection);
}

std::vector<QString> ScriptedBoxes::Texts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
}

void ScriptedBoxes::SetBeforeAnswer(std::function<void()> action)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_beforeAnswer = std::move(action);
}

DialogScript::DialogScript(const char* className, std::vector<Step> steps)
    : m_done(std::make_shared<int>(0))
{
    auto* timer = new QTimer();
    m_timer = timer;
    timer->setInterval(5);
    auto done = m_done;
    auto handled = std::make_shared<std::set<QWidget*>>();
    auto pending = std::make_shared<std::vector<Step>>(std::move(steps));
    const QByteArray name(className);
    QObject::connect(timer, &QTimer::timeout, [done, handled, pending, name] {
        if (*done >= static_cast<int>(pending->size()))
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || !widget->inherits(name.constData()) || handled->count(widget))
                continue;
            // A dialog made again at the same address is a new one once the
            // old one has been hidden.
            handled->insert(widget);
            QPointer<QWidget> guard(widget);
            QObject::connect(widget, &QObject::destroyed, [handled, widget] { handled->erase(widget); });
            const Step step = (*pending)[*done];
            ++*done;
            step(widget);
            return;
        }
    });
    timer->start();
}

DialogScript::~DialogScript()
{
    delete m_timer;
}

} // namespace screentest
