#pragma once

#include <QPixmap>
#include <QWidget>

class QGridLayout;
class QLabel;

// One entry of the hologram wizard's step header: an icon beside a bold
// caption ("Step 2") over a note ("Create hologram"). It knows nothing of the
// wizard: it shows the active or the inactive icon and, while clickable, turns
// a left click into a signal.
class ProcessStepWidget : public QWidget
{
    Q_OBJECT
public:
    // The step header places the widget into its own layout.
    ProcessStepWidget();

    void SetActive(bool active);
    // SVG resources rendered at their own size; the icon the current flag
    // selects is shown at once.
    void SetActiveIcon(const QString& path);
    void SetInactiveIcon(const QString& path);
    void UpdateIcon();
    void SetCaption(const QString& text);
    void SetNote(const QString& text);
    QString CaptionStyleSheet() const;
    void SetCaptionStyleSheet(const QString& sheet);
    QString NoteStyleSheet() const;
    void SetNoteStyleSheet(const QString& sheet);
    // A pointing hand over a clickable step, the arrow otherwise.
    void SetClickable(bool clickable);

    bool IsActive() const { return m_active; }
    bool IsClickable() const { return m_clickable; }
    QPixmap ActivePixmap() const { return m_activeIcon; }
    QPixmap InactivePixmap() const { return m_inactiveIcon; }
    QLabel* IconLabel() const { return m_lblIcon; }
    QLabel* CaptionLabel() const { return m_lblCaption; }
    QLabel* NoteLabel() const { return m_lblNote; }

signals:
    void SignalLeftMouseButtonClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetupForm();
    void RetranslateForm();

    bool m_active = false;
    QPixmap m_activeIcon;
    QPixmap m_inactiveIcon;
    bool m_pressed = false;
    bool m_clickable = false;
    QGridLayout* m_gridLayout = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblCaption = nullptr;
    QLabel* m_lblNote = nullptr;
};
