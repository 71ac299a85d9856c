/*
 * Declares the dialog that the photo export presenter fills, runs and reads back. Setters push
 * stored settings into the child widgets, and GetSettings collects them again. The accepted flag
 * links the two sides: the delegate sets it during OnClickOk, which reads it afterwards.
 */
#pragma once

#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QSize>

#include <memory>

class IExportPhotoViewDelegate;
class MultipleAnglesWidget;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ToggleButton;
class VexaDimensionsWidget;

// The photo export dialog: the photo size and, behind the multiple-angles
// switch, the angle rows with their folders. It checks nothing itself: OK
// goes to the delegate, which sets the accepted flag when the checks pass.
class ExportPhotoView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    // Both sizes share the width, so toggling changes the height alone: 517 - 355 leaves 162
    // pixels for the angles frame.
    static constexpr QSize kCollapsedSize{720, 355};
    static constexpr QSize kExpandedSize{720, 517};

    ExportPhotoView(std::weak_ptr<IExportPhotoViewDelegate> delegate, QWidget* parent = nullptr);
    ~ExportPhotoView() override;

    QSize sizeHint() const override;
    void SetDefaultTitle() override;
    void FitToScreen() override;

    // The record as the widgets hold it; files are not built here.
    ExportPhotoSettings GetSettings() const;
    QSize GetCustomSize() const;
    void ApplyAngleSettings(const ExportPhotoSettings& settings);
    void SetMultipleAngles(bool on);
    void SetFitToResize(bool fit);
    void SetCustomSize(const QSize& size);
    void SetDimensionsIndex(int index);
    bool IsMultipleAnglesOn() const;
    // Only stores the flag; closing the dialog is left to the click handlers.
    void SetAccepted(bool accepted) { m_accepted = accepted; }
    bool IsAccepted() const { return m_accepted; }
    void MarkDefaultFolder();
    void MarkMissingAngleFolders();

    // These accessors hand out children that the dialog owns; callers must not delete them.
    VexaDimensionsWidget* Dimensions() const { return m_dimensions; }
    MultipleAnglesWidget* Angles() const { return m_angles; }
    ToggleButton* MultipleAnglesSwitch() const { return m_switch; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }
    QPushButton* ResetButton() const { return m_btnReset; }
    QFrame* AnglesFrame() const { return m_frAngles; }

signals:
    // Emitted after collapsing only; expanding fixes its size at once.
    void SignalSizeChanged();

public slots:
    // Runs after QDialog::accept, which is connected to the same button earlier.
    void OnClickOk();
    void OnClickCancel();
    void OnClickReset();
    void OnDimensionsChanged(bool valid);
    void OnMultipleAnglesToggled();
    void OnMultipleAnglesChanged(bool anyAngle);
    void OnResetAngles(bool show);
    void OnSizeChanged();

private:
    QFrame* BuildForm();
    void SetupDimensions();
    void Collapse();
    void UpdateLayout();
    void FixToPreferredSize();

    // Weak, because the presenter owns both the view and the delegate.
    std::weak_ptr<IExportPhotoViewDelegate> m_delegate;
    VexaDimensionsWidget* m_dimensions = nullptr;
    MultipleAnglesWidget* m_angles = nullptr;
    ToggleButton* m_switch = nullptr;
    bool m_accepted = false;

    // The widgets below belong to their Qt parents, so the raw pointers are never deleted here.
    QFrame* m_frMain = nullptr;
    QFrame* m_frUp = nullptr;
    // Kept as a member because collapsing and expanding take m_frAngles out and put it back.
    QVBoxLayout* m_upLayout = nullptr;
    QLabel* m_lblTitle = nullptr;
    QFrame* m_frDimensions = nullptr;
    QFrame* m_frToggleBtn = nullptr;
    QFrame* m_frAngles = nullptr;
    QFrame* m_frButtons = nullptr;
    QPushButton* m_btnReset = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
