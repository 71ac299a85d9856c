#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

// One step header of the hologram wizard: an icon, a "Step N" caption and a
// title. The icon shows the active or the inactive picture; a clickable
// header reports a left click (press and release inside it).
class ProcessStepWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProcessStepWidget(QWidget* parent = nullptr);

    // SVG resources loaded at their natural size; the picture of the
    // current state is shown at once.
    void SetActiveIcon(const QString& path);
    void SetInactiveIcon(const QString& path);
    void SetActive(bool active);
    // A pointing hand over a clickable header, the arrow otherwise.
    void SetClickable(bool clickable);
    void SetStepText(const QString& text);
    void SetTitle(const QString& text);

    bool IsActive() const { return m_active; }
    bool IsClickable() const { return m_clickable; }
    QPixmap ActivePixmap() const { return m_activePixmap; }
    QPixmap InactivePixmap() const { return m_inactivePixmap; }
    QLabel* IconLabel() const { return m_lblIcon; }
    QLabel* StepLabel() const { return m_lblStep; }
    QLabel* TitleLabel() const { return m_lblTitle; }

signals:
    void SignalLeftMouseButtonClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowStatePicture();

    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblStep = nullptr;
    QLabel* m_lblTitle = nullptr;
    QPixmap m_activePixmap;
    QPixmap m_inactivePixmap;
    bool m_active = false;
    bool m_clickable = false;
    bool m_pressedInside = false;
};
