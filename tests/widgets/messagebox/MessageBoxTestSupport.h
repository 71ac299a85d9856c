#pragma once

#include "widgets/messagebox/MessageBoxObservers.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;
class QWidget;

// Answers message boxes the way the UI self tests do: a registered observer
// that, told of a box, posts a click on one of its buttons (or an Escape
// key) so it lands inside the box's modal loop.
namespace velmoratest {

enum class Answer
{
    FirstButton,  // btnOk
    SecondButton, // btnCancel
    ThirdButton,  // btnCancel2
    Escape,
};

struct SeenBox
{
    QObject* firstButton = nullptr;
    QObject* secondButton = nullptr;
    QString text;
    QThread* thread = nullptr;
    bool visible = false;
};

class BoxAnswerer : public IMessageBoxObserver
{
public:
    explicit BoxAnswerer(Answer answer, std::function<void(QWidget* box)> beforeAnswer = {});

    void OnMessageBox(QObject* firstButton, QObject* secondButton, QString text) override;

    std::vector<SeenBox> Seen() const;

private:
    Answer m_answer;
    std::function<void(QWidget*)> m_beforeAnswer;
    mutable std::mutex m_mutex;
    std::vector<SeenBox> m_seen;
};

// Registers an answerer for the scope.
class ScopedAnswerer
{
public:
    explicit ScopedAnswerer(Answer answer, std::function<void(QWidget* box)> beforeAnswer = {});
    ~ScopedAnswerer();
    ScopedAnswerer(const ScopedAnswerer&) = delete;
    ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;

    BoxAnswerer& operator*() { return *m_answerer; }
    BoxAnswerer* operator->() { return m_answerer.get(); }

private:
    std::shared_ptr<BoxAnswerer> m_answerer;
};

// Runs the work on a new thread while the GUI thread keeps its event loop
// running; false when it did not end within the bound.
bool RunOnWorker(const std::function<void()>& work, int timeoutMs = 60000);

} // namespace velmoratest
