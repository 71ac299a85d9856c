#include "widgets/choosers/ColorSwatch.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPushButton>

#include <algorithm>
#include <cmath>

int SwatchPenWidth(qreal ratio)
{
    return static_cast<int>(std::lround(2.0 * ratio));
}

int SwatchInset(qreal ratio)
{
    return static_cast<int>(std::lround((SwatchPenWidth(ratio) + 1) * ratio));
}

void DrawSwatch(QPixmap& pixmap, const QColor& color, const QColor& outline, qreal ratio)
{
    const int pen = SwatchPenWidth(ratio);
    const int inset = SwatchInset(ratio);
    const QRect inner = pixmap.rect().adjusted(inset, inset, -inset, -inset);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(pixmap.rect(), Qt::white);
    painter.setPen(QPen(QBrush(outline), pen, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.drawEllipse(inner);
}

ColorSwatchFrame::ColorSwatchFrame(const QString& formName, const QColor& color, const QColor& outline,
                                   int colorStretch, QWidget* parent)
    : QFrame(parent), m_color(color), m_outline(outline)
{
    const QByteArray context = formName.toLatin1();
    setObjectName(formName);
    setWindowTitle(QCoreApplication::translate(context.constData(), "ColorWidget"));
    resize(304, 46);
    setFrameShape(QFrame::StyledPanel);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(10);
    m_layout->setContentsMargins(4, 0, 0, 0);
    m_lblPixmap = new QLabel(QCoreApplication::translate(context.constData(), "pixmap"), this);
    m_lblPixmap->setObjectName(QStringLiteral("lblPixmap"));
    m_lblColor = new QLabel(QStringLiteral("#FFFFFF"), this);
    m_lblColor->setObjectName(QStringLiteral("lblColor"));
    m_btnChooseColor = new QPushButton(QCoreApplication::translate(context.constData(), "Choose color..."), this);
    m_btnChooseColor->setObjectName(QStringLiteral("btnChooseColor"));
    m_layout->addWidget(m_lblPixmap, 1);
    m_layout->addWidget(m_lblColor, colorStretch);
    m_layout->addWidget(m_btnChooseColor, 3);
    connect(m_btnChooseColor, &QPushButton::clicked, this, &ColorSwatchFrame::ChooseColorClick);
    UpdateColorLabel();
}

void ColorSwatchFrame::SetColor(const QColor& color)
{
    m_color = color;
    UpdateColorLabel();
    update();
}

void ColorSwatchFrame::ChooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, QString(), QColorDialog::ColorDialogOptions());
    if (!chosen.isValid())
        return;
    m_color = chosen;
    UpdatePixmap();
    UpdateColorLabel();
}

void ColorSwatchFrame::UpdateColorLabel()
{
    m_lblColor->setText(m_color.name().toUpper());
}

void ColorSwatchFrame::UpdatePixmap()
{
    const qreal ratio = devicePixelRatioF();
    const int side = std::max(1, static_cast<int>(std::lround((height() - 2 * frameWidth() - 2) * ratio)));
    if (m_swatchBuilds > 0 && m_swatchColor == m_color && m_swatchSide == side && m_swatchRatio == ratio)
        return;
    QPixmap swatch(side, side);
    swatch.fill(Qt::transparent);
    DrawSwatch(swatch, m_color, m_outline, ratio);
    swatch.setDevicePixelRatio(ratio);
    m_lblPixmap->setPixmap(swatch);
    m_swatchColor = m_color;
    m_swatchSide = side;
    m_swatchRatio = ratio;
    ++m_swatchBuilds;
}

void ColorSwatchFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    UpdatePixmap();
}

void ColorSwatchFrame::paintEvent(QPaintEvent* event)
{
    // Redraws the swatch only after a change of colour, size or ratio.
    UpdatePixmap();
    QFrame::paintEvent(event);
}
