#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <cstdint>
#include <memory>

class ColorWidgetForBackgroundColorSelection;
class QFrame;
class QLabel;
class QPushButton;

// Asks for the colour put behind an object whose photos or video are
// masked: Continue accepts with the colour, Cancel (or closing) rejects.
// Colours cross the interface as four bytes red, green, blue, alpha in
// memory order (red in the lowest byte).
class BackgroundColorSelectionView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit BackgroundColorSelectionView(QWidget* parent);
    ~BackgroundColorSelectionView() override;

    std::uint32_t GetColor() const;
    void SetColor(std::uint32_t rgba);

    void SetDefaultTitle() override;
    void ApplyStyle() override;

    ColorWidgetForBackgroundColorSelection* ColorRow() const { return m_color; }
    QPushButton* ContinueButton() const { return m_continue; }
    QPushButton* CancelButton() const { return m_cancel; }
    QLabel* TitleLabel() const { return m_title; }

private:
    void BuildForm();

    QFrame* m_main = nullptr;
    QLabel* m_title = nullptr;
    QFrame* m_maskedBackground = nullptr;
    ColorWidgetForBackgroundColorSelection* m_color = nullptr;
    QFrame* m_buttons = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The chooser set to opaque white, not shown; the caller owns it.
std::unique_ptr<BackgroundColorSelectionView> CreateBackgroundColorSelectionView(QWidget* parent);
