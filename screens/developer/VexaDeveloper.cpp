#include "screens/developer/VexaDeveloper.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QWidget>

namespace {

bool AskWithInputDialog(QWidget* parent, QString& line)
{
    bool accepted = false;
    line = QInputDialog::getText(parent, QCoreApplication::translate("VexaDeveloper", "Enter command"),
                                 QCoreApplication::translate("VexaDeveloper", "Command"), QLineEdit::Normal, QString(),
                                 &accepted);
    return accepted;
}

} // namespace

void VexaDeveloper::RegisterCommand(const QString& name, CommandHandler handler)
{
    m_commands[name.toLower()] = std::move(handler);
}

void VexaDeveloper::RunCommand()
{
    QString line;
    QWidget* parentWidget = qobject_cast<QWidget*>(parent());
    const bool accepted = m_prompt ? m_prompt(parentWidget, line) : AskWithInputDialog(parentWidget, line);
    if (accepted)
        Execute(line);
}

bool VexaDeveloper::Execute(const QString& line)
{
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    const QString name = words.takeFirst().toLower();
    const auto found = m_commands.find(name);
    if (found == m_commands.end() || !found->second) {
        LogHub::Log(QStringLiteral("VexaDeveloper | unknown command: ") + name, false);
        return false;
    }
    LogHub::Log(QStringLiteral("VexaDeveloper | command: ") + line.trimmed(), false);
    found->second(words);
    return true;
}
