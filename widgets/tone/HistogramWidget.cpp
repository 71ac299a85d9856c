#include "widgets/tone/HistogramWidget.h"

#include "widgets/drawers/DrawerGeometry.h"
#include "widgets/drawers/ShapeDrawers.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

namespace vexawidgets {

HistogramWidget::HistogramWidget(QWidget* parent)
    : QWidget(parent)
    , m_gridDrawer(new GridDrawer(&m_root))
    , m_histogramDrawer(new HistogramDrawer(&m_root))
    , m_borderDrawer(new BorderDrawer(&m_root))
{
}

void HistogramWidget::SetStyle(const HistogramWidgetStyle& style)
{
    m_gridDrawer->SetStyle(style.grid);
    m_histogramDrawer->SetColor(style.histogramColor);
    m_borderDrawer->SetStyle(style.border);
    update();
}

void HistogramWidget::SetHistograms(const vfilter::Histograms& histograms)
{
    m_histograms = histograms;
    ShowChannel();
}

void HistogramWidget::SetChannel(int channel)
{
    m_channel = channel;
    ShowChannel();
}

void HistogramWidget::ShowChannel()
{
    const auto& counts = m_histograms.Channel(static_cast<vfilter::ChannelType>(m_channel));
    const std::vector<uint64_t> bins(counts.begin(), counts.end());
    m_histogramDrawer->SetBins(bins);
    const auto range = HistogramDisplayRange(bins);
    m_histogramDrawer->SetRange(range.first, range.second);
    update();
}

QSize HistogramWidget::sizeHint() const
{
    return QSize(256, 100);
}

void HistogramWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    m_root.Draw(painter, rect());
}

GradientWidget::GradientWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QFrame(this);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setStyleSheet(QStringLiteral(
        "QFrame { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 black, stop: 0.996 white);"
        " border: 1px solid #BDBDBD; border-radius: 2px; }"));
    layout->addWidget(strip);
}

QSize GradientWidget::sizeHint() const
{
    return QSize(256, 100);
}

} // namespace vexawidgets
