#pragma once

#include "widgets/messagebox/MessageBoxObservers.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <mutex>

namespace signintest {

// One scripted answer: what is typed into the box's input line (if it has
// one), then which button closes it.
struct Typed
{
    QString text;
    bool accept = true;
};

// Answers message boxes in order (then accepts), typing into input lines,
// and records the boxes' texts. Registered for its lifetime.
class TypedBoxes : public IMessageBoxObserver
{
public:
    static std::shared_ptr<TypedBoxes> Install(std::deque<Typed> script = {});
    void OnMessageBox(QObject* firstButton, QObject* secondButton, QString text) override;
    QStringList Texts() const;

private:
    mutable std::mutex m_mutex;
    std::deque<Typed> m_script;
    QStringList m_texts;
};

} // namespace signintest
