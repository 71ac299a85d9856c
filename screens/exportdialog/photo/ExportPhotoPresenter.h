#pragma once

#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"
#include "screens/exportdialog/photo/IExportPhotoViewDelegate.h"

#include <memory>

class ExportPhotoInteractor;
class ExportPhotoView;
class QWidget;

class ExportPhotoPresenter;

// Hands the view's OK to the presenter it was made for.
class ExportPhotoViewDelegate : public IExportPhotoViewDelegate
{
public:
    explicit ExportPhotoViewDelegate(ExportPhotoPresenter* presenter)
        : m_presenter(presenter)
    {
    }
    void OnOk() override;

private:
    ExportPhotoPresenter* m_presenter;
};

// The photo export dialog as its caller runs it: Exec until it returns 0
// or GetSettings().accepted is true. Every OK closes the dialog with 1,
// stores the custom size and rewrites the settings file; the checks (folders
// usable, existing photos overwritten only when confirmed) decide accepted.
class ExportPhotoPresenter
{
public:
    explicit ExportPhotoPresenter(QWidget* parent = nullptr);
    ~ExportPhotoPresenter();
    ExportPhotoPresenter(const ExportPhotoPresenter&) = delete;
    ExportPhotoPresenter& operator=(const ExportPhotoPresenter&) = delete;

    // 1 accepted, 0 rejected.
    int Exec();
    // The record of the last OK, every angle's file included.
    ExportPhotoSettings GetSettings() const { return m_settings; }

    void OnOk();
    bool CheckBeforeExport();
    bool CheckDefaultFolder();
    bool CheckFolders();

    ExportPhotoView* View() const { return m_view.get(); }

private:
    void BuildFiles();

    std::shared_ptr<ExportPhotoViewDelegate> m_delegate;
    std::unique_ptr<ExportPhotoView> m_view;
    std::unique_ptr<ExportPhotoInteractor> m_interactor;
    ExportPhotoSettings m_settings;
};
