#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QTimer>

// An on/off switch drawn by hand: a rounded track and a round knob that
// slides to the other end when the user flips it. A state set in code jumps
// there at once. GUI thread only.
class ToggleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleButton(QWidget* parent = nullptr);

    // Sets the state and puts the knob at its end at once; emits nothing.
    void SetChecked(bool checked);

    void SetKnobOffColor(const QColor& color) { m_knobOffColor = color; }
    void SetKnobOnColor(const QColor& color) { m_knobOnColor = color; }
    void SetTrackOnColor(const QColor& color) { m_trackOnColor = color; }
    void SetTrackOffColor(const QColor& color) { m_trackOffColor = color; }
    // Also rounds the track's corners to a third of the diameter.
    void SetKnobDiameter(short diameter);
    void SetTrackHeight(short height) { m_trackHeight = height; }
    void SetTrackWidth(short width) { m_trackWidth = width; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The knob centre in widget pixels.
    QPoint KnobPosition() const { return QPoint(m_knobX, m_knobY); }
    bool IsAnimating() const { return m_timer.isActive(); }

signals:
    // The user flipped the switch.
    void SignalToggled();

public slots:
    // One animation tick: the knob moves one step towards its end.
    void Timercall();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEvent* event) override;
    void nextCheckState() override;
    void checkStateSet() override;

private:
    short CheckedEndX() const;
    short UncheckedEndX() const;
    void PlaceKnobAtEnd();

    double m_cornerRadius = 8.0;
    short m_knobX = 0;
    short m_knobY = 0;
    short m_step = 1;
    QTimer m_timer;
    short m_knobDiameter = 20;
    short m_trackHeight = 14;
    short m_trackWidth = 36;
    short m_margin = 2;
    QColor m_knobOffColor = QColor(255, 255, 255);
    QColor m_knobOnColor = QColor(25, 25, 25);
    QColor m_trackOnColor = QColor(165, 165, 165);
    QColor m_trackOffColor = QColor(165, 165, 165);
};
