/*
 * Answers message boxes for tests. Each notification records the text and takes one step off the
 * script under the mutex, then queues the typing and the click to the box's own thread, so the
 * answer runs from its event loop after the observer has returned.
 */
#include "tests/screens/account/signin/TypedBoxes.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace signintest {

std::shared_ptr<TypedBoxes> TypedBoxes::Install(std::deque<Typed> script)
{
    auto boxes = std::make_shared<TypedBoxes>();
    boxes->m_script = std::move(script);
    MessageBoxObservers().Add(boxes);
    return boxes;
}

void TypedBoxes::OnMessageBox(QObject* firstButton, QObject* secondButton, QString text)
{
    // Once the script is used up this default stands: empty text and accept, so the first button
    // is clicked.
    Typed step;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.append(text);
        if (!m_script.empty()) {
            step = m_script.front();
            m_script.pop_front();
        }
    }
    auto* first = qobject_cast<QAbstractButton*>(firstButton);
    auto* second = qobject_cast<QAbstractButton*>(secondButton);
    if (!first)
        return;
    QPointer<QWidget> box(first->window());
    QPointer<QAbstractButton> target(step.accept ? first : second);
    QMetaObject::invokeMethod(
        box,
        [box, target, step] {
            // The box may have closed before the queued call runs; its QPointer is null then.
            if (!box)
                return;
            if (auto* input = box->findChild<QLineEdit*>(QStringLiteral("txtEdit")))
                input->setText(step.text);
            if (target)
                target->click();
        },
        Qt::QueuedConnection);
}

QStringList TypedBoxes::Texts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
}

} // namespace signintest
