/*
 * Lets the mesh result screen work with any kind of result through one abstract object, chosen
 * when the screen is opened. One of the two open calls hands over the session and the widgets, and
 * the button, option and session calls then act on that result. As a QObject it has a virtual
 * destructor, so it can be deleted through this type.
 */
#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The sessions of the session formats: the kinds take their own from it.
namespace orbsession {
// A forward declaration is enough here, because shared_ptr may name an incomplete type in a
// signature.
class ICurrentSession;
}
using orbsession::ICurrentSession;
class IBehaviorShowMeshDataProcessing;
class IVexaSessionFile;
class QWidget;

// The one object the mesh result screen delegates to.
class IBehaviorShowMesh : public QObject
{
    Q_OBJECT
public:
    virtual void OpenResult(std::shared_ptr<ICurrentSession> session, QObject* screen, QWidget* form,
                            QWidget* mainForm) = 0;
    virtual void OpenSavedResult(std::shared_ptr<ICurrentSession> session, QObject* screen, QWidget* form,
                                 QWidget* mainForm) = 0;
    virtual void OnCheckEnableLightBtn() = 0;
    virtual void OnCheckShowWireframe() = 0;
    virtual void OnCheckEnableMeasurements() = 0;
    virtual void Resize() = 0;
    virtual void OnClickTexture() = 0;
    virtual void OnClickSurface() = 0;
    virtual void OnClickResetView() = 0;
    virtual void Retranslate() = 0;
    virtual void OnClickRestore() = 0;
    virtual void OnClickExportModel() = 0;
    virtual void OnClickBack() = 0;
    virtual void AfterOpen() = 0;
    virtual void EnableButtons(bool enabled) = 0;
    virtual bool SaveSession(IVexaSessionFile* sessionFile) = 0;
    virtual void CloseSession() = 0;
    virtual bool PrepareFor3DPrint() = 0;
    virtual void OnClickExportToVive() = 0;
    virtual void Reshow() = 0;
    virtual void RefreshSettingsSnapshot() = 0;
    virtual void OnClickOptions() = 0;
    virtual void UploadModel(const QString& name) = 0;
    // Lends a raw pointer that does not extend the life of the part.
    virtual IBehaviorShowMeshDataProcessing* GetDataProcessing() = 0;
    virtual void Hide() = 0;
    virtual void OnClickStopProcessing() = 0;
    // Axis numbers: 0 is X, 1 is Y, 2 is Z.
    virtual void Flip(int axis) = 0;
    virtual void SetVertical(int axis) = 0;
};
