#pragma once

#include <QString>

class QWidget;

// Every question a developer command puts to the operator: the command line
// itself, texts, numbers and the file and folder choosers. A cancelled
// question answers the empty text (or, for numbers, the default), which the
// commands take as "stop" where they need an answer.
class DeveloperPrompts
{
public:
    virtual ~DeveloperPrompts() = default;

    // accepted: false when the operator cancelled.
    virtual QString GetText(QWidget* owner, const QString& title, const QString& label, bool* accepted) = 0;
    // The full int range, step 1; cancelled gives the default.
    virtual int GetInt(QWidget* owner, const QString& title, const QString& label, int defaultValue) = 0;
    virtual QString OpenFileName(QWidget* owner, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* owner, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // Folders only.
    virtual QString ExistingFolder(QWidget* owner, const QString& caption) = 0;
};

// QInputDialog and QFileDialog's static dialogs.
class QtDeveloperPrompts : public DeveloperPrompts
{
public:
    QString GetText(QWidget* owner, const QString& title, const QString& label, bool* accepted) override;
    int GetInt(QWidget* owner, const QString& title, const QString& label, int defaultValue) override;
    QString OpenFileName(QWidget* owner, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString SaveFileName(QWidget* owner, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString ExistingFolder(QWidget* owner, const QString& caption) override;
};
