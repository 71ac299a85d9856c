#pragma once

#include "widgets/dimensions/DimensionTypes.h"

#include <QFrame>
#include <QSize>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vexawidgets {
class ComboBox;
}

// Width and height of an exported video or photo: a preset list headed by
// "Custom", two digit-only fields kept inside the dialog's limits, the
// problem explained under the fields, and after every edit BlockExport
// telling the dialog whether export may go ahead.
class VexaDimensionsWidget : public QFrame
{
    Q_OBJECT
public:
    explicit VexaDimensionsWidget(QWidget* parent = nullptr);
    ~VexaDimensionsWidget() override;

    void SetTitle(const QString& title);
    void SetLimits(const DimensionLimits& limits);
    // Appends one row per preset (sides raised to the minimums).
    void SetPresets(const DimensionPresets& presets);
    // Replaces the preset sizes and appends a "w x h" row for each.
    void SetPresetSizes(const std::vector<QSize>& sizes);
    // A stored size with a side above its minimum, else the default preset.
    void SetCustomSize(const QSize& size);
    void SelectDefaultPreset();
    // Shows the row (lowered to the last one) without emitting activated.
    void SelectPreset(int row);
    void ApplyPreset(int row);

    QSize GetSizeFromFields() const;
    int GetPresetIndex() const;
    bool IsResizeChecked() const;
    void SetResizeChecked(bool checked);
    void SetWidthValue(int value);
    void SetHeightValue(int value);
    void UpdateCustomSize();
    // Checks the fields, explains the first problem and marks its frame;
    // may shrink the other side to the allowed pixel count.
    bool Validate();

    QSize CustomSize() const { return m_customSize; }
    // The default preset's size; the minimum size when there is no such
    // preset.
    QSize DefaultPresetSize() const;

    vexawidgets::ComboBox* PresetList() const { return m_cmbDimensions; }
    QLineEdit* WidthField() const { return m_txtWidth; }
    QLineEdit* HeightField() const { return m_txtHeight; }
    QFrame* WidthFrame() const { return m_frWidth; }
    QFrame* HeightFrame() const { return m_frHeight; }
    QLabel* ErrorLabel() const { return m_labelErrorMessage; }
    QLabel* TitleLabel() const { return m_lblDimension; }

signals:
    void BlockExport(bool valid);

public slots:
    void OnComboBoxActivated(int row);
    void OnCustomDimensionEdited();
    void OnWidthChanging();
    void OnHeightChanging();
    void OnWidthChanged();
    void OnHeightChanged();

private:
    void BuildForm();
    void ConnectSignals();
    void ApplyStyle();
    void InsertCustomRow();
    void SetupValidators();
    QString CheckField(int minimum, int maximum, const QLineEdit* field) const;
    QString CheckSquareSize();
    QSize TypedSizeOrDefault() const;

    vexawidgets::ComboBox* m_cmbDimensions = nullptr;
    QLabel* m_lblDimension = nullptr;
    QLabel* m_lblWidth = nullptr;
    QLabel* m_lblHeight = nullptr;
    QFrame* m_frWidth = nullptr;
    QFrame* m_frHeight = nullptr;
    QLineEdit* m_txtWidth = nullptr;
    QLineEdit* m_txtHeight = nullptr;
    QLabel* m_lblPxWidth = nullptr;
    QLabel* m_lblPxHeight = nullptr;
    QCheckBox* m_chBResize = nullptr;
    QLabel* m_labelErrorMessage = nullptr;

    std::vector<QSize> m_presetSizes;
    QSize m_customSize = QSize(0, 0);
    DimensionLimits m_limits;
    int m_defaultRow = 0;
    bool m_widthSide = false;
};
