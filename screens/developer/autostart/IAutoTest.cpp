#include "screens/developer/autostart/IAutoTest.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/developer/autostart/AutoStartTimeScale.h"

#include <QAbstractButton>
#include <QWidget>

MessageBoxObserver::MessageBoxObserver(std::weak_ptr<IAutoTest> test)
    : m_test(std::move(test))
{
}

void MessageBoxObserver::OnMessageBox(QObject* firstButton, QObject* secondButton, QString text)
{
    OnMessageBoxShown(firstButton, secondButton, text);
}

void MessageBoxObserver::OnMessageBoxShown(QObject* firstButton, QObject* secondButton, const QString& text)
{
    const std::shared_ptr<IAutoTest> test = m_test.lock();
    if (!test)
        return;
    // The box runs on the GUI thread, where the test's timer lives; a box of
    // another thread reaches the test through its event loop.
    QPointer<QObject> first(firstButton), second(secondButton);
    std::weak_ptr<IAutoTest> weak = test;
    QMetaObject::invokeMethod(test.get(), [weak, first, second] {
        if (const auto alive = weak.lock())
            alive->OnBoxShown(first, second);
    });
    LogHub::Log(text, false);
}

IAutoTest::IAutoTest()
{
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, &IAutoTest::OnMessageBox);
}

IAutoTest::~IAutoTest()
{
    if (m_observer)
        MessageBoxObservers().Remove(m_observer);
}

void IAutoTest::RegisterObserver()
{
    if (m_observer)
        MessageBoxObservers().Remove(m_observer);
    m_observer = std::make_shared<MessageBoxObserver>(weak_from_this());
    MessageBoxObservers().Add(m_observer);
}

void IAutoTest::Start(int repeat)
{
    RegisterObserver();
    StartTest(repeat);
}

void IAutoTest::Stop()
{
    StopTest();
    if (m_observer) {
        MessageBoxObservers().Remove(m_observer);
        m_observer.reset();
    }
}

void IAutoTest::OnBoxShown(QObject* firstButton, QObject* secondButton)
{
    m_firstButton = firstButton;
    m_secondButton = secondButton;
    m_answerTimer.start(autostart::ScaledMs(kAnswerDelayMs));
}

void IAutoTest::OnMessageBox()
{
    m_answerTimer.stop();
    const auto visible = [](QObject* button) {
        auto* widget = qobject_cast<QWidget*>(button);
        return widget && widget->isVisible();
    };
    if (visible(m_secondButton))
        ClickTestButton(m_secondButton);
    else if (visible(m_firstButton))
        ClickTestButton(m_firstButton);
    m_firstButton.clear();
    m_secondButton.clear();
}

void ClickTestButton(QObject* button)
{
    if (auto* clickable = qobject_cast<QAbstractButton*>(button))
        clickable->click();
}

bool IsTestButtonChecked(QObject* button)
{
    auto* clickable = qobject_cast<QAbstractButton*>(button);
    return clickable && clickable->isChecked();
}
