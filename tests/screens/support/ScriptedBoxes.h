#pragma once

#include "widgets/messagebox/MessageBoxObservers.h"

#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Message boxes and dialogs answered by a script, for tests that run code
// which asks the user. Boxes are told to the observer before their modal
// loop; the answer is posted, so it lands inside that loop.
namespace screentest {

enum class BoxAnswer
{
    First,  // ok / yes / first custom button
    Second, // no / second custom button
    Third,  // cancel of yes/no/cancel, third custom button
    Escape, // closed from outside
};

// Answers boxes in order from the script (then with the fallback) and
// records their texts. Registered for its lifetime.
class ScriptedBoxes : public IMessageBoxObserver, public std::enable_shared_from_this<ScriptedBoxes>
{
public:
    static std::shared_ptr<ScriptedBoxes> Install(std::deque<BoxAnswer> script = {},
                                                  BoxAnswer fallback = BoxAnswer::First);
    ~ScriptedBoxes() override;

    void OnMessageBox(QObject* firstButton, QObject* secondButton, QString text) override;
    std::vector<QString> Texts() const;
    // Runs inside the next box's modal loop before it is answered.
    void SetBeforeAnswer(std::function<void()> action);

private:
    mutable std::mutex m_mutex;
    std::deque<BoxAnswer> m_script;
    BoxAnswer m_fallback = BoxAnswer::First;
    std::vector<QString> m_texts;
    std::function<void()> m_beforeAnswer;
};

// Each time a visible top-level widget of the class appears, the next step
// runs on it (inside its modal loop); steps run once each, in order.
// Removed with the object.
class DialogScript
{
public:
    using Step = std::function<void(QWidget*)>;
    DialogScript(const char* className, std::vector<Step> steps);
    ~DialogScript();
    int StepsRun() const { return *m_done; }

private:
    std::shared_ptr<int> m_done;
    QObject* m_timer = nullptr;
};

} // namespace screentest
