#pragma once

#include "viewmodes/dialogs/IModeSession.h"

#include <QPointer>
#include <QString>

#include <memory>

class IBehaviorShowMeshView;
class QPushButton;

// The mesh result screen. Its page so far names the screen and hosts the 3D
// view of a result view part, which drives the main window's mesh tool bar;
// opening keeps what the switch handed over until the screen is closed.
class VexaShowMeshDialog : public IModeSession
{
    Q_OBJECT
public:
    explicit VexaShowMeshDialog(ModeDialogInfo listeners);
    ~VexaShowMeshDialog() override;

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
    // What kind of result the next show presents; kept until the next call.
    void SetResultKind(int kind) { m_resultKind = kind; }
    int GetResultKind() const { return m_resultKind; }

    // The main window's model upload. The cloud upload of the result is not
    // part of this screen yet: the request is logged and its name kept.
    void UploadModel(const QString& name);
    // How many uploads were asked, and the last name given.
    int UploadRequests() const { return m_uploadRequests; }
    QString LastUploadName() const { return m_lastUploadName; }
    // The page's view part, which shows the result in the render widget.
    IBehaviorShowMeshView* GetViewPart() const { return m_view.get(); }

private:
    void ShowView();
    void HideView();

    QPointer<QWidget> m_page;
    std::unique_ptr<IBehaviorShowMeshView> m_view;
    bool m_viewShown = false;
    SharedTransmittedContainer m_data;
    int m_resultKind = 0;
    int m_uploadRequests = 0;
    QString m_lastUploadName;
};
