#pragma once

#include "screens/naming/NameInteractor.h"
#include "screens/naming/NameVXMView.h"

#include <QObject>
#include <QString>

#include <memory>
#include <utility>

class NameVXMPresenter;

// Hands the view's save press to the presenter with the typed name.
class NameVXMViewDelegate : public INameVXMViewDelegate
{
public:
    explicit NameVXMViewDelegate(NameVXMPresenter* presenter) : m_presenter(presenter) {}
    bool OnSave() override;

private:
    NameVXMPresenter* m_presenter;
};

// One naming question: rename an existing file, or choose the file a
// save-as writes. Made, run once with Exec, read, destroyed.
class NameVXMPresenter : public QObject
{
public:
    // Takes the interactor (the caller's pointer is left empty). The path
    // is the current file, or a folder for new names, or empty.
    NameVXMPresenter(std::unique_ptr<INameInteractor>& interactor, const QString& path, bool renameMode,
                     QWidget* parent = nullptr);
    ~NameVXMPresenter() override;

    bool Exec();
    QString GetName() const;
    // After acceptance the chosen file; empty when the overwrite question
    // was cancelled.
    QString GetPath() const { return m_currentPath; }
    bool IsSameFile() const { return m_sameFile; }
    // The accepted save as created the chosen file (empty) for the save;
    // false when the user chose to overwrite a file that was there.
    bool CreatedNewFile() const { return m_createdNewFile; }
    QString GetFolder() const { return m_folder; }
    NameVXMView* View() const { return m_view.get(); }
    // Only the name rule is checked on acceptance; nothing on disk is
    // looked at or created, and the path stays as it was.
    void SetNameOnly(bool nameOnly) { m_nameOnly = nameOnly; }

    // The save press: true closes the dialog as accepted.
    bool TryAccept(const QString& name);

private:
    // Yes, no or cancel to replacing an existing file.
    int AskOverwrite();

    std::unique_ptr<INameInteractor> m_interactor;
    std::shared_ptr<NameVXMViewDelegate> m_delegate;
    std::unique_ptr<NameVXMView> m_view;
    QString m_folder;
    QString m_currentPath;
    bool m_renameMode = false;
    bool m_sameFile = false;
    bool m_nameOnly = false;
    bool m_createdNewFile = false;
};

// Mode 0 renames, mode 1 saves as; any other mode gives none. The mesh
// kind names scan and imported-model files, the other 3D View containers.
std::unique_ptr<NameVXMPresenter> CreateNamePresenter(bool meshKind, int mode, const QString& proposedPath);

// The mesh result screens' name question: the typed name (not a path) when
// accepted, else empty; ok when the name is not empty. Only the name is
// checked: nothing is created on disk.
std::pair<QString, bool> AskSaveName(bool meshKind, const QString& path);
