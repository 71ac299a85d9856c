/*
 * Answers a command's prompts without a user, so that a test can run it from start to finish. A
 * test fills the queues before it calls the command; each override first appends to the question
 * log and then takes the front of its queue. Text and number answers go through one template,
 * while the open, save and folder choosers draw on a single queue of paths, which therefore has to
 * follow the order in which the command asks.
 */
#pragma once

#include "screens/developer/prompts/DeveloperPrompts.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace developertest {

// Answers the console's questions from a script, in order, and records each
// question. An answer left out (or std::nullopt) cancels: the empty text, or
// the default of a number.
class ScriptedPrompts : public DeveloperPrompts
{
public:
    struct Question
    {
        QString kind; // "text", "int", "open", "save", "folder"
        QString title;
        // Holds the file filter for the open and save choosers, and is empty for a folder.
        QString label;
        QWidget* owner;
    };

    std::deque<std::optional<QString>> texts;
    std::deque<std::optional<int>> numbers;
    std::deque<QString> paths; // open, save and folder answers alike
    std::vector<Question> asked;

    QString GetText(QWidget* owner, const QString& title, const QString& label, bool* accepted) override
    {
        asked.push_back({QStringLiteral("text"), title, label, owner});
        std::optional<QString> answer = Next(texts);
        // An accepted empty text and a cancel both return an empty string, so this flag is what
        // tells them apart.
        if (accepted)
            *accepted = answer.has_value();
        return answer.value_or(QString());
    }
    int GetInt(QWidget* owner, const QString& title, const QString& label, int defaultValue) override
    {
        asked.push_back({QStringLiteral("int"), title, label, owner});
        return Next(numbers).value_or(defaultValue);
    }
    QString OpenFileName(QWidget* owner, const QString& caption, const QString&, const QString& filter) override
    {
        asked.push_back({QStringLiteral("open"), caption, filter, owner});
        return NextPath();
    }
    QString SaveFileName(QWidget* owner, const QString& caption, const QString&, const QString& filter) override
    {
        asked.push_back({QStringLiteral("save"), caption, filter, owner});
        return NextPath();
    }
    QString ExistingFolder(QWidget* owner, const QString& caption) override
    {
        asked.push_back({QStringLiteral("folder"), caption, QString(), owner});
        return NextPath();
    }

private:
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& queue)
    {
        // Calling front() on an empty deque is undefined, so a script that has run out becomes a
        // cancel here.
        if (queue.empty())
            return std::nullopt;
        std::optional<T> answer = queue.front();
        queue.pop_front();
        return answer;
    }
    QString NextPath()
    {
        if (paths.empty())
            return QString();
        QString answer = paths.front();
        paths.pop_front();
        return answer;
    }
};

} // namespace developertest
