/*
 * Builds the panel from its form and passes widget signals to a weakly held delegate, dropping
 * them when it is gone. The presenter pushes values in through the setters, and the widgets' own
 * signals carry resulting changes back out. Texts composed at run time are rebuilt from the slider
 * value and m_stopped when the language changes, after which the panel is resized to fit.
 */
#include "turntable/panel/TurntableView.h"

#include "widgets/icons/SvgLoading.h"
#include "widgets/inputs/DragWidget.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

const char* const kContext = "TurntableDialog";
const char* const kDotsIcon = ":/Revidovuz/icons/grey/turntable/dots.svg";
const QSize kMinimumSize(378, 282);
const QSize kDragHandleSize(24, 24);

// The # selectors match widgets by object name, so renaming one in the form silently drops its
// rule.
const char* const kStyleSheet = "#TurntableDialog { background-color: #FFFFFF; }"
                                "#borderFrame { background-color: #FFFFFF;"
                                " border: 6px solid rgba(25, 25, 25, 0.05); }"
                                "#dragFrame { border: 0px; }";

// Looks the text up under kContext; Qt returns the source text itself when it finds no
// translation.
QString Translate(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

TurntableView::TurntableView(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    m_form.setupUi(this);
    setMinimumSize(kMinimumSize);

    m_form.dragFrame->SetDragTarget(this);
    m_form.dragFrame->SetBoundWidget(parentWidget());
    m_form.dragFrame->SetGlobalBounds(m_globalDragBounds);
    m_form.dragFrame->setFixedSize(kDragHandleSize);
    m_form.dotsLabel->setPixmap(LoadSvgPixmap(QString::fromLatin1(kDotsIcon), QSize()));

    setStyleSheet(QString::fromLatin1(kStyleSheet));
    ApplyLargeFontSize(m_form.titleLabel);
    ApplySliderStyle(m_form.speedSlider);
    ApplyButtonStyle(m_form.startStopBtn, ButtonStyleBlack);

    connect(m_form.startStopBtn, &QPushButton::clicked, this, &TurntableView::OnStartStopButtonClick);
    connect(m_form.infiniteRotationChb, &QCheckBox::toggled, this, &TurntableView::OnContinuousRotation);
    connect(m_form.speedSlider, &QSlider::valueChanged, this, &TurntableView::OnSliderValue);
    // Queued, so the resize runs from the event loop after the language change has been handled,
    // not in the middle of it.
    connect(this, &TurntableView::SignalUpdateSize, this, &TurntableView::UpdateSize, Qt::QueuedConnection);
}

void TurntableView::SetRange(int minimum, int maximum, int value, bool continuous)
{
    // Moving a bound can already shift the slider and emit a change: at 0, a new minimum of 20
    // makes it report 20, which the presenter stores as its turn time. The arguments are copies,
    // so setValue below still applies the requested value, bounded to the range.
    m_form.speedSlider->setMinimum(minimum);
    m_form.speedSlider->setMaximum(maximum);
    m_form.speedSlider->setValue(value);
    m_form.infiniteRotationChb->setChecked(continuous);
}

void TurntableView::SetTurnTimeLabel(unsigned seconds)
{
    // The three-argument form of arg substitutes in one pass, so a percent sign in a translation
    // is not taken for a placeholder.
    m_form.timeLabel->setText(
        QStringLiteral("%1: %2 %3").arg(Translate("Full turn time"), QString::number(seconds), Translate("sec")));
}

void TurntableView::SetControlsEnabled(bool enabled)
{
    m_form.speedSlider->setEnabled(enabled);
    m_form.infiniteRotationChb->setEnabled(enabled);
    m_form.timeLabel->setEnabled(enabled);
}

void TurntableView::SetStopped(bool stopped)
{
    // Remembered because a language change has to compose the button text again. The button names
    // the action a click will cause, not the current state.
    m_stopped = stopped;
    m_form.startStopBtn->setText(StartStopText());
}

QString TurntableView::StartStopText() const
{
    return m_stopped ? Translate("Start rotation") : Translate("Stop");
}

void TurntableView::OnSliderValue(int value)
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnTurnTimeChanged(value);
}

void TurntableView::OnContinuousRotation(bool on)
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnContinuousRotationChanged(on);
}

void TurntableView::OnStartStopButtonClick()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnStartStop();
}

void TurntableView::UpdateSize()
{
    update();
    adjustSize();
}

void TurntableView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateSize();
}

void TurntableView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Goes first, since it sets the form's texts anew; the button and time label, whose texts
        // depend on the current state, are written over it.
        m_form.retranslateUi(this);
        m_form.startStopBtn->setText(StartStopText());
        SetTurnTimeLabel(static_cast<unsigned>(m_form.speedSlider->value()));
        emit SignalUpdateSize();
    }
    QWidget::changeEvent(event);
}
