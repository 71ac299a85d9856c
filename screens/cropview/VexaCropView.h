#pragma once

#include "viewmodes/dialogs/IModeSession.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

// The 3D View crop screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class VexaCropView : public IModeSession
{
    Q_OBJECT
public:
    explicit VexaCropView(ModeDialogInfo listeners);
    ~VexaCropView() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    std::shared_ptr<ISessionHandler> Session() const override;
    // Keeps a container only when it carries a session.
    void SetSession(SharedTransmittedContainer data) override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
};
