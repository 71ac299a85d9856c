/*
 * Shows two times side by side, turning microseconds into text with FormatPlayTime. The labels
 * hold the formatted text and nothing else is stored, so the getters return what is displayed.
 */
#include "widgets/playbar/PlayTime.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vexawidgets {

QString FormatPlayTime(int64_t microseconds)
{
    // Integer division drops the fraction: 1999999 microseconds count as 1 second.
    const long long seconds = microseconds / 1000000;
    // 3725000000 microseconds are 3725 seconds, shown as "62:05".
    return QString::asprintf("%02lld:%02lld", seconds / 60, seconds % 60);
}

PlayTime::PlayTime(QWidget* parent)
    : QFrame(parent)
    , m_firstTime(new QLabel(QStringLiteral("00:00"), this))
    , m_slash(new QLabel(QStringLiteral("/"), this))
    , m_secondTime(new QLabel(QStringLiteral("00:00"), this))
{
    // The style sheet below finds the labels by these names, so the two must change together.
    m_firstTime->setObjectName(QStringLiteral("firstTime"));
    m_slash->setObjectName(QStringLiteral("slash"));
    m_secondTime->setObjectName(QStringLiteral("secondTime"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_firstTime);
    layout->addWidget(m_slash);
    layout->addWidget(m_secondTime);
    setStyleSheet(QStringLiteral("#firstTime { color: #333; margin-left: 7px; }"
                                 "#slash { color: #828282; }"
                                 "#secondTime { color: #828282; margin-right: 26px; }"));
}

void PlayTime::SetCurrentTime(int64_t microseconds)
{
    m_firstTime->setText(FormatPlayTime(microseconds));
}

void PlayTime::SetTotalTime(int64_t microseconds)
{
    m_secondTime->setText(FormatPlayTime(microseconds));
}

QString PlayTime::CurrentTimeText() const
{
    // Answers "00:00" until a time has been set.
    return m_firstTime->text();
}

QString PlayTime::TotalTimeText() const
{
    return m_secondTime->text();
}

} // namespace vexawidgets
