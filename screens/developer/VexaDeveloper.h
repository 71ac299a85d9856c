#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class VexaFusionDialog;
class VexaMultiFusionDialog;
class VexaShowMeshDialog;
class QWidget;

// The developer console: keeps the screens its tools act on (the modes hand
// them over when they create them) and runs typed commands. A command is a
// line whose first word names a registered handler; the remaining words are
// its arguments.
class VexaDeveloper : public QObject
{
    Q_OBJECT
public:
    using CommandHandler = std::function<void(const QStringList& arguments)>;
    // Asks for one command line; false when the operator cancelled.
    using CommandPrompt = std::function<bool(QWidget* parent, QString& line)>;

    using QObject::QObject;

    // Each replaces the screen stored before; not owned.
    void SetFusionScreen(VexaFusionDialog* screen) { m_fusion = screen; }
    void SetMultiFusionScreen(VexaMultiFusionDialog* screen) { m_multiFusion = screen; }
    void SetShowMeshScreen(VexaShowMeshDialog* screen) { m_showMesh = screen; }
    VexaFusionDialog* GetFusionScreen() const { return m_fusion; }
    VexaMultiFusionDialog* GetMultiFusionScreen() const { return m_multiFusion; }
    VexaShowMeshDialog* GetShowMeshScreen() const { return m_showMesh; }

    // Replaces the handler of that name (case-insensitive).
    void RegisterCommand(const QString& name, CommandHandler handler);
    // The prompt RunCommand uses; empty restores the input dialog.
    void SetCommandPrompt(CommandPrompt prompt) { m_prompt = std::move(prompt); }

    // Asks for one command and runs it.
    void RunCommand();
    // Runs one command line; false (and a log line) for an empty line or an
    // unknown command.
    bool Execute(const QString& line);

private:
    VexaFusionDialog* m_fusion = nullptr;
    VexaMultiFusionDialog* m_multiFusion = nullptr;
    VexaShowMeshDialog* m_showMesh = nullptr;
    std::map<QString, CommandHandler> m_commands;
    CommandPrompt m_prompt;
};
