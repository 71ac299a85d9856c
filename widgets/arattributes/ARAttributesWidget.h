#pragma once

#include "widgets/arattributes/DimensionUnit.h"

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class DimensionWidget;
class ToggleButton;
class VexaSlider;

// The panel of an AR package's attributes: the object's maximum height with
// its unit, a scaling in percent, where the object is placed, and whether
// and how fast it turns by itself. The AR factory screens read it into
// their settings and write saved values back. GUI thread only.
class ARAttributesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ARAttributesWidget(QWidget* parent = nullptr);

    double GetHeight() const;
    double GetWidth() const;
    double GetHeightInMeters() const;
    double GetWidthInMeters() const;
    DimensionUnit GetHeightUnit() const;
    DimensionUnit GetWidthUnit() const;
    // Slider position x 25 + 50.
    int GetScaling() const;
    bool IsPlacedOnFloor() const;
    bool IsAutoRotate() const;
    double GetAutoRotationTime() const { return m_autoRotationTime; }

    void SetHeightInMeters(double metres);
    void SetWidthInMeters(double metres);
    void SetHeightUnit(int unit);
    void SetWidthUnit(int unit);
    // The slider takes the step at or below the percent; the label shows
    // the slider's value, which is what GetScaling answers.
    void SetScaling(int percent);
    void SetPlacedOnFloor(bool onFloor);
    void SetAutoRotate(bool on);
    // Clamped into [2, 60] seconds.
    void SetAutoRotationTime(double seconds);
    void SetHeightRequired(bool required);
    void SetWidthRequired(bool required);

    DimensionWidget* HeightField() const { return m_frHeight; }
    DimensionWidget* WidthField() const { return m_frWidth; }
    VexaSlider* ScalingSlider() const { return m_sliderScaling; }
    VexaSlider* AutoRotationTimeSlider() const { return m_sliderAutoRotationTime; }
    ToggleButton* AutoRotationToggle() const { return m_chbAutorotation; }
    QWidget* AutoRotationTimeBlock() const { return m_wgtAutoRotateTime; }

signals:
    void SignalDimensionChanged();
    void SignalUnitChanged();
    void SignalAutoRotationChanged(bool on);

public slots:
    void OnScalingSliderMoved();
    void OnAutorotationTimeSliderMoved(int position);
    void OnAutoRotateStateChanged(bool on);

private:
    void BuildForm();
    void Init();
    void ConnectSignals();
    void ApplyStyle();
    void InitAutoRotationTimeSlider();
    void InitTexts();
    void UpdateAutoRotationTime(bool moveSlider);
    void ApplyRequired(DimensionWidget* field, QLabel* label, const QString& frameStyle, bool required);

    QVBoxLayout* m_layoutAutoRotation = nullptr;
    QFrame* m_frDimensions = nullptr;
    DimensionWidget* m_frHeight = nullptr;
    DimensionWidget* m_frWidth = nullptr;
    QLabel* m_lblDimensionTitle = nullptr;
    QLabel* m_lblDimensionsNote = nullptr;
    QLabel* m_lblHeightRequired = nullptr;
    QLabel* m_lblWidthRequired = nullptr;
    QFrame* m_frScaling = nullptr;
    QLabel* m_lblScalingTitle = nullptr;
    QLabel* m_lblScalingValue = nullptr;
    VexaSlider* m_sliderScaling = nullptr;
    QLabel* m_lblMinScalingValue = nullptr;
    QLabel* m_lblMaxScalingValue = nullptr;
    QFrame* m_frPlacing = nullptr;
    QLabel* m_lblPlacingTitle = nullptr;
    QRadioButton* m_radioFront = nullptr;
    QRadioButton* m_radioFloor = nullptr;
    QFrame* m_frAutorotation = nullptr;
    ToggleButton* m_chbAutorotation = nullptr;
    QLabel* m_lblAutoRotate = nullptr;
    QWidget* m_wgtAutoRotateTime = nullptr;
    QLabel* m_lblAutorotationTimeTitle = nullptr;
    QLabel* m_lblAutorotationTimeValue = nullptr;
    VexaSlider* m_sliderAutoRotationTime = nullptr;
    QLabel* m_lblMinAutorotationTime = nullptr;
    QLabel* m_lblMaxAutorotationTime = nullptr;

    int m_minScaling = 50;
    int m_scalingStep = 25;
    bool m_widthRequired = false;
    bool m_heightRequired = false;
    QString m_widthFrameStyle;
    QString m_heightFrameStyle;
    double m_autoRotationTime = 15.0;
    double m_minAutoRotationTime = 2.0;
    double m_maxAutoRotationTime = 60.0;
    double m_autoRotationTimeStep = 0.1;
};
