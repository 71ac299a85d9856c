#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>

class QHBoxLayout;
class QLabel;
class QPushButton;

// Pen width and circle inset of a swatch, in pixmap pixels.
int SwatchPenWidth(qreal ratio);
int SwatchInset(qreal ratio);
// A circle of the colour, outlined, on white; nothing when the pixmap is
// too small for the inset.
void DrawSwatch(QPixmap& pixmap, const QColor& color, const QColor& outline, qreal ratio);

// What ColorWidget and ColorWidgetForBackgroundColorSelection share: a
// round swatch, the colour's hex name (#RRGGBB) and a "Choose color..." button
// whose click is only re-emitted; the owner answers with ChooseColor.
class ColorSwatchFrame : public QFrame
{
    Q_OBJECT
public:
    QColor GetColor() const { return m_color; }
    // The label at once; the swatch as soon as it is drawn again.
    void SetColor(const QColor& color);
    // The standard colour dialog; a cancelled dialog changes nothing.
    void ChooseColor();

    QLabel* PixmapLabel() const { return m_lblPixmap; }
    QLabel* ColorLabel() const { return m_lblColor; }
    QPushButton* ChooseButton() const { return m_btnChooseColor; }
    // How many times the swatch has been drawn.
    int SwatchBuilds() const { return m_swatchBuilds; }

signals:
    void ChooseColorClick();

protected:
    ColorSwatchFrame(const QString& formName, const QColor& color, const QColor& outline, int colorStretch,
                     QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdatePixmap();
    void UpdateColorLabel();

    QHBoxLayout* m_layout = nullptr;
    QLabel* m_lblPixmap = nullptr;
    QLabel* m_lblColor = nullptr;
    QPushButton* m_btnChooseColor = nullptr;
    QColor m_color;
    const QColor m_outline;
    // What the shown swatch was drawn for: painting redraws it only when
    // one of these changed (setting a pixmap while painting schedules
    // another paint).
    QColor m_swatchColor;
    int m_swatchSide = 0;
    qreal m_swatchRatio = 0.0;
    int m_swatchBuilds = 0;
};
