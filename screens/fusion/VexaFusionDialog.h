#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

// The depth-fusion scan screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class VexaFusionDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaFusionDialog(ModeDialogInfo listeners);
    ~VexaFusionDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // Starts a scan: kind 1 comes through the scan chooser, 2 through the
    // turntable chooser; the type name is the chooser's.
    void OpenScan(int kind, const QString& typeName, SharedTransmittedContainer data);
    void SetCalibrationRequest(bool requested) { m_calibrationRequest = requested; }
    bool GetCalibrationRequest() const { return m_calibrationRequest; }
    int GetScanKind() const { return m_scanKind; }
    QString GetScanTypeName() const { return m_scanTypeName; }

signals:
    // The operator asked for the depth camera's settings from this screen;
    // the 3D Model home screen, which owns the settings panel, answers it.
    void ClickCameraSettings();

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
    int m_scanKind = 0;
    QString m_scanTypeName;
    bool m_calibrationRequest = false;
};
