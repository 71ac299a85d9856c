#pragma once

#include <QSlider>

// A horizontal slider that marks a sub-range between a lower and an upper
// mark: a grey bar over the groove and a black triangle standing on each
// mark. The marks do not limit the value. -1 means no mark.
class VexaAdvancedSlider : public QSlider
{
    Q_OBJECT
public:
    explicit VexaAdvancedSlider(QWidget* parent = nullptr);

    // A value outside the range leaves the mark as it was; a missing or
    // crossed partner mark moves to the range's end.
    void SetLowerMark(int value);
    void SetUpperMark(int value);
    void ClearMarks();
    int GetLowerMark() const { return m_lowerMark; }
    int GetUpperMark() const { return m_upperMark; }

    // Where v lies in the range, 0..1; 0 for an empty range.
    float Fraction(int value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool InRange(int value) const { return value >= minimum() && value <= maximum(); }
    void PaintRange(class QPainter& painter, const QRect& groove) const;
    void PaintLowerMark(QPainter& painter, const QRect& groove) const;
    void PaintUpperMark(QPainter& painter, const QRect& groove) const;

    int m_lowerMark = -1;
    int m_upperMark = -1;
};
