#pragma once

#include "screens/arfactory/views/AttributesStepView.h"

class QFrame;
class QLabel;
class QPushButton;

namespace arfactory {

// The wizard's last page: the edited frames come back as a ZIP of PNG
// files, the hologram gets its size, placing, scaling and rotation, and
// "Create hologram" lets the presenter build it.
class CreateHologramStep2View : public AttributesStepView<ICreateHologramStep2View>
{
    Q_OBJECT
public:
    explicit CreateHologramStep2View(QWidget* parent);

    void SetDelegate(std::weak_ptr<ICreateHologramStep2ViewDelegate> delegate) override;
    // The import line shows the text (hidden when empty): green once files
    // are in, red otherwise; the import button then offers a new ZIP.
    void SetImportStatus(bool imported, const QString& text);
    void SetFilesUploaded(bool uploaded, const QString& text) override { SetImportStatus(uploaded, text); }
    void ApplyStyle() override;

    HologramStepsWidget* Steps() const { return m_steps; }

public slots:
    void OnCloseClicked();
    void OnImportPNGClicked();
    void OnCreateHologramClicked();
    void OnDimensionChanged();
    void OnUnitChanged();
    void OnWindowClosed();
    void OnBackClicked();
    void OnShowAutoRotateSlider(bool shown);

private:
    void Forward(void (ICreateHologramStep2ViewDelegate::*operation)());
    void ReportClosed() override { OnWindowClosed(); }
    void SetStatusColour(const QColor& colour);

    std::weak_ptr<ICreateHologramStep2ViewDelegate> m_delegate;
    QFrame* m_frView = nullptr;
    QFrame* m_frButtons = nullptr;
    QWidget* m_wgtImportInfo = nullptr;
    HologramStepsWidget* m_steps = nullptr;
    QLabel* m_lblImportStatus = nullptr;
    QLabel* m_lblImportNote2 = nullptr;
    QLabel* m_lblNote = nullptr;
    QPushButton* m_btnImportFiles = nullptr;
};

} // namespace arfactory
