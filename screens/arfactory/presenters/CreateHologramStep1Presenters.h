#pragma once

#include "screens/arfactory/presenters/ARFactoryPresenterBase.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "widgets/progress/ProgressPlate.h"

#include <functional>
#include <memory>

class QWidget;

// Step 0: export the frames, remove their background, or go on to step 2.
// Shows no progress and hears nothing from the interactor.
class CreateHologramStep1MainPresenter : public ARFactoryPresenterBase,
                                         public ICreateHologramStep1MainViewDelegate,
                                         public std::enable_shared_from_this<CreateHologramStep1MainPresenter>
{
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<ICreateHologramStep1MainView>(QWidget*)>;

    // An empty factory makes the dialog of the running program.
    static std::shared_ptr<CreateHologramStep1MainPresenter>
    Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData,
           QWidget* parent, const ViewFactory& makeView = {});
    CreateHologramStep1MainPresenter(QWidget* parent, const ViewFactory& makeView);
    ~CreateHologramStep1MainPresenter() override;

    void SetExportCallback(std::function<void()> callback) { m_export = std::move(callback); }
    void SetRemoveBGCallback(std::function<void()> callback) { m_removeBG = std::move(callback); }

    void Show() override;
    void Hide() override;

    void OnExportProgress(int) override {}
    void OnFinishExport(bool) override {}
    void OnImportProgress(int) override {}
    void OnFinishImport(bool) override {}
    void OnFinishCheckInputFiles(bool) override {}

    void OnExportPNGClicked() override;
    void OnUseRemoveBGClicked() override;
    void OnCreateHologramClicked() override;
    void OnHowToEditPNGClicked() override;
    void OnWindowClosed() override;

protected:
    IARFactoryStepView* StepView() const override { return m_view.get(); }

private:
    std::unique_ptr<ICreateHologramStep1MainView> m_view;
    std::function<void()> m_export;
    std::function<void()> m_removeBG;
};

// Step 1: the frames go out as a ZIP of PNG images for editing.
class CreateHologramStep1ExportPresenter : public ARFactoryPresenterBase,
                                           public ICreateHologramStep1ExportViewDelegate,
                                           public std::enable_shared_from_this<CreateHologramStep1ExportPresenter>
{
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<ICreateHologramStep1ExportView>(QWidget*)>;

    static std::shared_ptr<CreateHologramStep1ExportPresenter>
    Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData,
           QWidget* parent, const ViewFactory& makeView = {});
    CreateHologramStep1ExportPresenter(QWidget* parent, const ViewFactory& makeView);
    ~CreateHologramStep1ExportPresenter() override;

    void Show() override;
    void Hide() override;
    // Into a folder of numbered PNG files; no view offers it.
    void ExportPngFiles();

    void OnExportProgress(int percent) override { emit SignalExportProgress(percent); }
    void OnFinishExport(bool ok) override { emit SignalFinishExport(ok); }
    void OnImportProgress(int) override {}
    void OnFinishImport(bool) override {}
    void OnFinishCheckInputFiles(bool) override {}

    void OnExportClicked() override;
    void OnCreateHologramClicked() override;
    void OnBackClicked() override;
    void OnWindowClosed() override;

signals:
    void SignalExportProgress(int percent);
    void SignalFinishExport(bool ok);

protected:
    IARFactoryStepView* StepView() const override { return m_view.get(); }

private:
    std::unique_ptr<ICreateHologramStep1ExportView> m_view;
    ProgressPlateScopePtr m_plate;
};
