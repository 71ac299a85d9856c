#pragma once

#include "screens/arfactory/choosers/IChooseFolderViewDelegate.h"

#include <QString>

#include <memory>

class ChooseFolderDialog;
class ChooseFolderPresenter;
class QWidget;

// Forwards the dialog's Browse to the presenter that owns the dialog.
class ChooseFolderViewDelegate : public IChooseFolderViewDelegate
{
public:
    explicit ChooseFolderViewDelegate(ChooseFolderPresenter* presenter);
    void OnBrowse() override;

private:
    ChooseFolderPresenter* m_presenter = nullptr;
};

// One choice of the background-removal result folder: shows the current
// folder, lets the operator type or browse for another and, on Continue,
// stores an existing, different folder as "RemoveBgPath" and moves the
// folder's reference in the export path registry. GUI thread; made for one
// Run and destroyed afterwards.
class ChooseFolderPresenter
{
public:
    explicit ChooseFolderPresenter(QWidget* parent);
    ~ChooseFolderPresenter();
    ChooseFolderPresenter(const ChooseFolderPresenter&) = delete;
    ChooseFolderPresenter& operator=(const ChooseFolderPresenter&) = delete;

    // True when the operator pressed Continue, whether or not a new folder
    // was stored.
    bool Run();
    void Browse();

    ChooseFolderDialog* Dialog() const { return m_dialog.get(); }

private:
    std::shared_ptr<ChooseFolderViewDelegate> m_delegate;
    std::unique_ptr<ChooseFolderDialog> m_dialog;
};

// The folder as the platform writes it: an absolute, clean path without a
// trailing "/", the root "/" kept.
QString PlatformFolderForm(const QString& folder);
