#pragma once

#include "screens/arfactory/presenters/ARFactoryPresenterBase.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "widgets/progress/ProgressPlate.h"

#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// Step 2 of the wizard: the edited images come in as masks, the operator
// sets the AR attributes, and creating the hologram writes both into the
// session and ends the factory.
class CreateHologramStep2Presenter : public ARFactoryPresenterBase,
                                     public ICreateHologramStep2ViewDelegate,
                                     public std::enable_shared_from_this<CreateHologramStep2Presenter>
{
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<ICreateHologramStep2View>(QWidget*)>;

    static std::shared_ptr<CreateHologramStep2Presenter>
    Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData,
           QWidget* parent, const ViewFactory& makeView = {});
    CreateHologramStep2Presenter(QWidget* parent, const ViewFactory& makeView);
    ~CreateHologramStep2Presenter() override;

    void Show() override;
    void Hide() override;
    void OnImportDone(bool ok) override;

    void ImportZip();
    void CreateHologram();
    void UpdateWidthFromHeight();
    bool ValidateDimensions();
    bool AskUseSessionMasks();
    // Hand-picked PNG files, put in order by the operator; no view offers it.
    void ImportPngFiles();

    void OnExportProgress(int) override {}
    void OnFinishExport(bool) override {}
    void OnImportProgress(int percent) override { emit SignalImportProgress(percent); }
    void OnFinishImport(bool ok) override { emit SignalFinishImport(ok); }
    void OnFinishCheckInputFiles(bool ok) override { emit SignalFinishCheckInputFiles(ok); }

    void OnImportPNGClicked() override;
    void OnCreateHologramClicked() override;
    void OnDimensionChanged() override;
    void OnUnitChanged() override;
    void OnWindowClosed() override;
    void OnBackClicked() override;

signals:
    void SignalImportProgress(int percent);
    void SignalFinishImport(bool ok);
    void SignalFinishCheckInputFiles(bool ok);

protected:
    IARFactoryStepView* StepView() const override { return m_view.get(); }

private:
    void FillView();
    void ShowFilesState(bool uploaded);
    QStringList ChoosePngFiles();

    std::unique_ptr<ICreateHologramStep2View> m_view;
    ProgressPlateScopePtr m_plate;
};
