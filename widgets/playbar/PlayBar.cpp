/*
 * Lays out the playback buttons, the timeline and the time display in a row, and turns button
 * clicks into signals. The play and pause buttons take turns in one place, and their visibility is
 * the bar's record of which state it shows. A click changes that visibility first and then emits
 * its signal.
 */
#include "widgets/playbar/PlayBar.h"

#include "widgets/playbar/PlayBarResources.h"
#include "widgets/playbar/PlayTime.h"
#include "widgets/playbar/Timeline.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vexawidgets {

namespace {

// Qt style sheets write the namespace separator as two dashes, hence the class selector. The ids
// after # must match the object names given to MakeButton, or a button loses its image.
const char* const PlayBarStyle =
    "vexawidgets--PlayBar { background: white; min-height: 59px; max-height: 59px; }"
    "QPushButton { background: white; border-style: none; border-width: 0px; padding: 0px; margin: 0px; }"
    "QPushButton#play { image: url(:/vexawidgets/Icons/play_gray.svg); border: none;"
    " min-height: 20px; max-height: 20px; margin-left: 15px; }"
    "QPushButton#play:hover { image: url(:/vexawidgets/Icons/play_black.svg); }"
    "QPushButton#pause { image: url(:/vexawidgets/Icons/pause_gray.svg); border: none;"
    " min-height: 20px; max-height: 20px; margin-left: 15px; }"
    "QPushButton#pause:hover { image: url(:/vexawidgets/Icons/pause_black.svg); }"
    "QPushButton#stop { image: url(:/vexawidgets/Icons/stop_gray.svg); border: none;"
    " min-height: 20px; max-height: 20px; margin-right: 4px; }"
    "QPushButton#stop:hover { image: url(:/vexawidgets/Icons/stop_black.svg); }";

QPushButton* MakeButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PlayBar::PlayBar(QWidget* parent)
    : QFrame(parent)
{
    // Registers the icons before the style sheet that refers to them is set.
    InitPlayBarResources();
    m_timeline = new Timeline(this);
    m_timeline->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_play = MakeButton(QStringLiteral("play"), this);
    m_pause = MakeButton(QStringLiteral("pause"), this);
    m_stop = MakeButton(QStringLiteral("stop"), this);
    m_playTime = new PlayTime(this);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_play);
    layout->addWidget(m_pause);
    layout->addWidget(m_stop);
    layout->addWidget(m_timeline);
    layout->addWidget(m_playTime);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_timeline->layout()->setContentsMargins(0, 1, 0, 0);

    // The starting state must have exactly one of the pair hidden, because TogglePlayPause flips
    // each button separately.
    m_pause->hide();
    setStyleSheet(QString::fromLatin1(PlayBarStyle));

    connect(m_play, &QPushButton::clicked, this, &PlayBar::OnPlayClick);
    connect(m_pause, &QPushButton::clicked, this, &PlayBar::OnPauseClick);
    connect(m_stop, &QPushButton::clicked, this, &PlayBar::OnStopClick);
}

void PlayBar::SetRange(int minimum, int maximum)
{
    m_timeline->SetMinimum(minimum);
    m_timeline->SetMaximum(maximum);
    // Comes after both limits are set, so the marks go to the new ends.
    m_timeline->PlaceMarksAtEnds();
}

void PlayBar::ShowPlayButton()
{
    m_play->setVisible(true);
    m_pause->setVisible(false);
}

void PlayBar::TogglePlayPause()
{
    // isHidden looks at the button's own flag, whereas isVisible is also false while a parent is
    // not shown. The swap therefore works before the bar appears on screen.
    m_play->setVisible(m_play->isHidden());
    m_pause->setVisible(m_pause->isHidden());
}

void PlayBar::OnPlayClick()
{
    // Swapped before the signal, so a directly connected slot that calls ShowPlayButton, for
    // example when playback cannot start, has the last word.
    TogglePlayPause();
    emit SignalPlayClicked();
}

void PlayBar::OnPauseClick()
{
    TogglePlayPause();
    emit SignalPauseClicked();
}

void PlayBar::OnStopClick()
{
    // Stop can be clicked in either state, so the play state is set outright; a toggle would show
    // pause if play was already visible.
    ShowPlayButton();
    emit SignalStopClicked();
}

} // namespace vexawidgets
