#pragma once

#include "formats/session/photo/ARSessionData.h"
#include "screens/arfactory/checks/InputFilesCheckResult.h"
#include "screens/arfactory/interactor/HologramInteractor.h"
#include "screens/arfactory/interactor/IHologramInteractorDelegate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class IARFactoryStepView;

namespace orbsession {
class Photo3DSessionHandler;
}

// Common ground of the AR factory's step presenters: the step's interactor,
// the navigation callbacks the router hands over, the end of the whole
// factory, and what several steps share (the ZIP export, the end of an
// input check, the outcome texts and the factory's three user settings).
// GUI thread only; the interactor's reports arrive as queued signals.
class ARFactoryPresenterBase : public QObject, public IHologramInteractorDelegate
{
    Q_OBJECT
public:
    ARFactoryPresenterBase();
    ~ARFactoryPresenterBase() override;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void OnImportDone(bool ok);

    void Init(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData);
    HologramInteractor* GetInteractor() const { return m_interactor.get(); }
    void SetNextCallback(std::function<void()> callback) { m_next = std::move(callback); }
    void SetBackCallback(std::function<void()> callback) { m_back = std::move(callback); }
    void SetClosedCallback(std::function<void()> callback) { m_closed = std::move(callback); }

    void InvokeNext();
    void InvokeBack();
    void NotifyClosed();
    void ShowView();
    void HideView();
    void ExportZip();
    void OnExportDone(bool ok);
    void OnInputFilesCheckDone(bool ok);
    void OpenHowToEditPngLink();

    QString ImportResultText(bool ok) const;
    static QString CheckResultText(const InputFilesCheckResult& result);
    static QString MaskImportErrorText(const HologramInteractor::ImportError& error);

    static QString ExportFolder();
    static void SetExportFolder(const QString& folder);
    static QString ImportFolder();
    static void SetImportFolder(const QString& folder);
    static int Unit();
    static void SetUnit(int unit);
    QString DefaultExportZipPath() const;

signals:
    void SignalARFactoryClosed();

protected:
    virtual IARFactoryStepView* StepView() const = 0;
    // The text is shown as plain text: names in it come from outside.
    static void ShowMessage(const QString& text);

private:
    std::function<void()> m_next;
    std::function<void()> m_back;
    std::function<void()> m_closed;
    std::unique_ptr<HologramInteractor> m_interactor;
};
