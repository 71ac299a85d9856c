#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

namespace mode3dview {

// The 3D View recording screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class Vexa3DViewDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit Vexa3DViewDialog(ModeDialogInfo listeners);
    ~Vexa3DViewDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // How many first-launch welcomes this screen showed.
    int FirstLaunchMessagesShown() const { return m_firstLaunchShown; }

public slots:
    // While the user setting "FirstLaunch" (default true) is still set: the
    // welcome, then the setting is cleared. The upload limits are noted once
    // per screen.
    void ShowFirstLaunchMessages();
    // The main window's answer to SignalReceiveFileName, before it hands the
    // video on: the path is logged and the screen is ready to record again.
    void HandleFileReceived(const QString& path);

signals:
    // A recorded video's path; the main window passes it to the video loader.
    void SignalReceiveFileName(const QString& path);

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
    int m_firstLaunchShown = 0;
    bool m_uploadLimitsShown = false;
};

} // namespace mode3dview
