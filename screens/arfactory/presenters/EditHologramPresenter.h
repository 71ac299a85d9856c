/*
 * Presents the edit step of a hologram session. Clicks and field changes come in from the view
 * through the delegate overrides, while progress and results of export, import and file checks
 * come in through hooks that pass them on as Qt signals. The presenter owns its view and lends it
 * to the base class through StepView, so that pointer is good only while the presenter lives.
 */
#pragma once

#include "screens/arfactory/presenters/ARFactoryPresenterBase.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "widgets/progress/ProgressPlate.h"

#include <functional>
#include <memory>

class QWidget;

// The step of a session that already holds a hologram: the stored
// attributes are shown and changed, frames go out and come back, and Apply
// writes everything into the session and ends the factory.
class EditHologramPresenter : public ARFactoryPresenterBase,
                              public IEditHologramViewDelegate,
                              public std::enable_shared_from_this<EditHologramPresenter>
{
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<IEditHologramView>(QWidget*)>;

    // Takes the session and its data, which the constructor does not. The object must already be
    // held by a shared_ptr before shared_from_this can work, so anything that needs it cannot run
    // inside the constructor.
    static std::shared_ptr<EditHologramPresenter>
    Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData,
           QWidget* parent, const ViewFactory& makeView = {});
    EditHologramPresenter(QWidget* parent, const ViewFactory& makeView);
    ~EditHologramPresenter() override;

    // Replaces any earlier callback. Until one is set the function is empty, and calling an empty
    // std::function throws.
    void SetUseRemoveBGCallback(std::function<void()> callback) { m_useRemoveBG = std::move(callback); }

    void Show() override;
    void Hide() override;
    void OnImportDone(bool ok) override;
    void ImportZip();
    void ApplyChanges();
    void Reset();
    void FillView();

    // These hooks only emit. With Qt's default connection type, a receiver living in another
    // thread than the emitting one gets the signal through its own event loop.
    void OnExportProgress(int percent) override { emit SignalExportProgress(percent); }
    void OnFinishExport(bool ok) override { emit SignalFinishExport(ok); }
    void OnImportProgress(int percent) override { emit SignalImportProgress(percent); }
    void OnFinishImport(bool ok) override { emit SignalFinishImport(ok); }
    void OnFinishCheckInputFiles(bool ok) override { emit SignalFinishCheckInputFiles(ok); }

    void OnImportPNGClicked() override;
    void OnExportPNGClicked() override;
    void OnUseRemoveBGClicked() override;
    void OnApplyChangesClicked() override;
    void OnResetClicked() override;
    void OnDimensionChanged() override;
    void OnUnitChanged() override;
    void OnWindowClosed() override;
    void OnHowToEditPNGClicked() override;

signals:
    void SignalImportProgress(int percent);
    void SignalFinishImport(bool ok);
    void SignalFinishCheckInputFiles(bool ok);
    void SignalExportProgress(int percent);
    void SignalFinishExport(bool ok);

protected:
    IARFactoryStepView* StepView() const override { return m_view.get(); }

private:
    std::unique_ptr<IEditHologramView> m_view;
    ProgressPlateScopePtr m_plate;
    std::function<void()> m_useRemoveBG;
    // The stored scaling and the slider's percent when the view was filled.
    double m_shownScaling = 1.0;
    // Belongs with m_shownScaling and changes together with it. A stored 0.333 can only show as a
    // whole percent such as 33, which would turn back into 0.33; a slider still at this percent
    // tells that the exact factor can be kept.
    int m_shownScalingPercent = 100;
};
