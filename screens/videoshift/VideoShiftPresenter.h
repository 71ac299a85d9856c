#pragma once

#include "viewmodes/dialogs/ModeDialogView.h"
#include "viewmodes/dialogs/ModeSessionPresenter.h"

#include <QPointer>

// The video shift screen's view: so far a page that names the screen.
class VideoShiftView : public ModeDialogView
{
    Q_OBJECT
public:
    explicit VideoShiftView(ModeDialogInfo listeners);
    ~VideoShiftView() override;

    QWidget* ViewWidget() override;

private:
    QPointer<QWidget> m_page;
};

// The video shift screen's presenter: keeps the session it is opened on.
class VideoShiftPresenter : public ModeSessionPresenter
{
public:
    explicit VideoShiftPresenter(ModeDialogInfo listeners);
    ~VideoShiftPresenter() override;

    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    void SetSession(SharedTransmittedContainer data) override;

    void OnContinue() override {}
    void OnBack() override {}
    void OnClose() override {}
    void CreateView(ModeDialogInfo listeners) override;
    void CreateInteractor() override;
};
