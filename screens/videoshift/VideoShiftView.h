#pragma once

#include "GUI/ui/videoshift/VideoShiftForm.h"
#include "viewmodes/dialogs/ModeDialogView.h"
#include "widgets/shift/ShiftWidget.h"

#include <QMetaObject>
#include <QPoint>
#include <QPointer>

#include <vector>


// The video shift screen's view: the first frame of the 3D View with the
// last one laid over it, which the operator drags until the object lies on
// itself, over a bar with the drag hint. The main window's Back and
// Continue of the screen and its close reach the delegate. GUI thread only.
class VideoShiftView : public ModeDialogView
{
    Q_OBJECT
public:
    static constexpr int kBottomBarHeight = 78;

    explicit VideoShiftView(ModeDialogInfo listeners);
    ~VideoShiftView() override;

    QWidget* ViewWidget() override;
    // Makes the shift widget and fits the hint to the bottom bar.
    void Open(SharedTransmittedContainer data) override;
    // Both clear the pictures.
    void Close() override;
    void Reshow() override;
    // Loads the two frames and the kept shift and routes the main window's
    // close here.
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OnEnableButtons(bool enabled) override;
    void OnResize() override;

    // The dragged offset in image pixels of the unturned frames; (0, 0)
    // without a shift widget.
    QPoint Shift() const;

    const VideoShiftForm& Form() const { return m_ui; }
    ShiftWidget* GetShiftWidget() const { return m_shiftWidget; }

public slots:
    void OnClickBack();
    void OnClickContinue();
    void OnCloseSignal();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnsureShiftWidget();
    void UpdateHintWrap();
    void ClearPictures();
    void LoadPictures();

    VideoShiftForm m_ui;
    QPointer<ShiftWidget> m_shiftWidget;
    std::vector<QMetaObject::Connection> m_closeConnections;
};
