#pragma once

#include <QFrame>
#include <QString>

#include <cstdint>

class QLabel;

namespace vexawidgets {

// "mm:ss" of whole seconds; minutes are not limited to two digits and
// there is no hour field.
QString FormatPlayTime(int64_t microseconds);

// The current and the total time of a video, "mm:ss / mm:ss".
class PlayTime : public QFrame
{
    Q_OBJECT
public:
    explicit PlayTime(QWidget* parent = nullptr);

    void SetCurrentTime(int64_t microseconds);
    void SetTotalTime(int64_t microseconds);
    QString CurrentTimeText() const;
    QString TotalTimeText() const;

private:
    QLabel* m_firstTime = nullptr;
    QLabel* m_slash = nullptr;
    QLabel* m_secondTime = nullptr;
};

} // namespace vexawidgets
