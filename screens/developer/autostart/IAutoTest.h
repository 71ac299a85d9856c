#pragma once

#include "widgets/messagebox/MessageBoxObservers.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class IAutoTest;

// Answers the boxes shown while its test runs. It refers to the test only
// weakly: a test that is gone answers nothing.
class MessageBoxObserver : public IMessageBoxObserver
{
public:
    explicit MessageBoxObserver(std::weak_ptr<IAutoTest> test);
    void OnMessageBox(QObject* firstButton, QObject* secondButton, QString text) override;
    // Hands the box to the test: it answers 5 ms later; the text goes to the log.
    void OnMessageBoxShown(QObject* firstButton, QObject* secondButton, const QString& text);

private:
    std::weak_ptr<IAutoTest> m_test;
};

// A built-in self test: clicks main-window buttons from timers in a fixed
// script and, between Start and Stop, answers every message box by itself
// (No where the box has it, otherwise Ok). Tests live in shared pointers.
class IAutoTest : public QObject, public std::enable_shared_from_this<IAutoTest>
{
    Q_OBJECT
public:
    static constexpr int kAnswerDelayMs = 5;

    IAutoTest();
    ~IAutoTest() override;

    // Registers the box observer, then starts the script (repeat: non-zero
    // loops it).
    void Start(int repeat);
    // Stops the script, then drops the observer.
    void Stop();
    bool IsObservingBoxes() const { return static_cast<bool>(m_observer); }

    virtual void StartTest(int repeat) = 0;
    virtual void StopTest() = 0;

    // Called by the observer on the box's thread.
    void OnBoxShown(QObject* firstButton, QObject* secondButton);

protected:
    void RegisterObserver();

private slots:
    void OnMessageBox();

private:
    std::shared_ptr<MessageBoxObserver> m_observer;
    QTimer m_answerTimer;
    QPointer<QObject> m_firstButton;
    QPointer<QObject> m_secondButton;
};

// Clicks through the button's ordinary handling: a missing button is skipped.
void ClickTestButton(QObject* button);
// Whether a button (QAbstractButton) exists and is checked.
bool IsTestButtonChecked(QObject* button);
