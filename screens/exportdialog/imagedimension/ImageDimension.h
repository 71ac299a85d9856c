#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QSize>

#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexawidgets {
class ComboBox;
}

// Asks for one image size: entry 0 ("Custom") is the size last typed, the
// entries after it the caller's presets ("1920 x 1080"). Typing selects the
// preset of that size, if any. The typed size is remembered as
// "CustomDimention" ("800-600") on every OK.
class ImageDimension : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit ImageDimension(QWidget* parent = nullptr);
    ~ImageDimension() override;

    // Selects "Custom" with the custom size, then appends one entry per
    // preset; entries of an earlier call stay.
    void SetPresets(const std::vector<QSize>& presets);
    // Lowered to the last entry; fills the fields from it.
    void SelectItem(int item);
    // The entry of the first equal preset, else "Custom".
    void SelectSize(const QSize& size);
    // The zero-based index of the first equal preset; -1 when none.
    int FindPreset(const QSize& size) const;

    // The fields' size when accepted; QSize(-1, -1) when cancelled.
    QSize ExecAndGetSize();
    void SaveCustomSize();

    void ApplyStyle() override;

    QSize CustomSize() const { return m_customSize; }
    vexawidgets::ComboBox* PresetList() const { return m_cmbDimensions; }
    QLineEdit* WidthField() const { return m_txtWidth; }
    QLineEdit* HeightField() const { return m_txtHeight; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    QSize OnClickOk();
    QSize OnClickCancel();
    void ComboBoxActivated(int item);
    void CustomDimentionEdited(const QString& text);

private:
    void BuildForm();
    void LoadCustomSize();
    void FillFields(int item);
    QSize FieldsSize() const;

    std::vector<QSize> m_presets;
    QSize m_customSize = QSize(0, 0);

    QFrame* m_frMain = nullptr;
    QFrame* m_frUp = nullptr;
    QFrame* m_frButtons = nullptr;
    QFrame* m_frWidth = nullptr;
    QFrame* m_frHeight = nullptr;
    vexawidgets::ComboBox* m_cmbDimensions = nullptr;
    QLineEdit* m_txtWidth = nullptr;
    QLineEdit* m_txtHeight = nullptr;
    QLabel* m_lblPxWidth = nullptr;
    QLabel* m_lblPxHeight = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
