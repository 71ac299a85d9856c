#pragma once

#include "screens/arfactory/views/AttributesStepView.h"

class QFrame;
class QLabel;
class QPushButton;

namespace arfactory {

// The one page for a 3D View that already holds a hologram: change its
// attributes, reset them, send the frames out and take them back, remove
// the backgrounds, and apply.
class EditHologramView : public AttributesStepView<IEditHologramView>
{
    Q_OBJECT
public:
    explicit EditHologramView(QWidget* parent);

    void SetDelegate(std::weak_ptr<IEditHologramViewDelegate> delegate) override;
    void ApplyStyle() override;

public slots:
    void OnApplyChangesClicked();
    void OnResetClicked();
    void OnImportPNGClicked();
    void OnExportPNGClicked();
    void OnUseRemoveBGClicked();
    void OnCloseClicked();
    void OnDimensionChanged();
    void OnUnitChanged();
    void OnWindowClosed();
    void OnShowAutoRotateSlider(bool shown);
    void OnHowToEditPNGClicked();

private:
    void Forward(void (IEditHologramViewDelegate::*operation)());
    void ReportClosed() override { OnWindowClosed(); }

    std::weak_ptr<IEditHologramViewDelegate> m_delegate;
    QFrame* m_frView = nullptr;
    QFrame* m_frReset = nullptr;
    QFrame* m_frImportExport = nullptr;
    QFrame* m_frButtons = nullptr;
    QLabel* m_lblImportTitle = nullptr;
    QLabel* m_lblImportNote = nullptr;
    QLabel* m_lblNote = nullptr;
    QPushButton* m_btnReset = nullptr;
    QPushButton* m_btnHowToEditPNG = nullptr;
    QPushButton* m_btnImportZIP = nullptr;
    QPushButton* m_btnExportFiles = nullptr;
    QPushButton* m_btnUseRemoveBG = nullptr;
    QPushButton* m_btnApply = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace arfactory
