#pragma once

#include <QDialog>
#include <QMargins>
#include <QSize>

class QMoveEvent;
class QShowEvent;

// Base of every dialog of the program: modal from construction, the
// program's window icon, a default title and a style hook run when the
// content is set, enable and show requests that any thread may make, and at
// every show a fit to the screen (a preferred size is honoured up to 97 % of
// the available area) followed by centring on the dialog's screen.
// Derived dialogs build their form in the constructor and hand its top
// widget to SetContent.
class VexaDialog : public QDialog
{
    Q_OBJECT
public:
    VexaDialog(QWidget* parent, Qt::WindowFlags flags);

    // Window title = the application's translated name.
    virtual void SetDefaultTitle();
    // Derived dialogs apply their style sheets here; the base does nothing.
    virtual void ApplyStyle();
    // Any thread: queued to the GUI thread when called from another one,
    // carried out at once on the GUI thread.
    virtual void SetVisibleAsync(bool visible);
    virtual bool IsVisible() const;
    virtual void SetEnabledAsync(bool enabled);
    virtual bool IsEnabled() const;
    // Called first at every show.
    virtual void ShowEvent(QShowEvent* event) = 0;
    // Sizes the dialog before it is centred, at every show.
    virtual void FitToScreen() = 0;
    // Keeps the content widget and lays it into the dialog when nothing
    // places it yet (no parent, or a direct child outside the dialog's
    // layout), then sets the default title and applies the style.
    virtual void SetContent(QWidget* content);
    // Moves the dialog to the centre of its screen's available area (the
    // primary screen's when its own is unknown), never above or left of 0.
    virtual void CenterOnScreen();
    // Centres vertically only; the horizontal position stays.
    virtual void KeepOnScreen();

    // The size the fit aims for; invalid (no preference) until set.
    void SetPreferredSize(const QSize& size);
    QSize PreferredSize() const { return m_preferredSize; }
    QWidget* Content() const { return m_content; }

signals:
    void SignalSetEnabled(bool enabled);
    void SignalSetVisible(bool visible);

protected:
    // The show sequence: ShowEvent, FitToScreen, CenterOnScreen, activate,
    // raise. QDialog's own placement next to the parent is not used.
    void showEvent(QShowEvent* event) override;
    // Once the window manager has framed the dialog (which arrives as a
    // move), a dialog whose frame reaches past the screen is fitted and
    // centred again with its frame counted.
    void moveEvent(QMoveEvent* event) override;
    // The room the dialog itself may take: its screen's available area, less
    // the frame the window manager puts around it where the dialog's largest
    // share of the area and the frame would not fit together.
    QRect FitArea() const;

    // The largest shares of the available area the dialog may take.
    float HeightFraction() const { return m_heightFraction; }
    float WidthFraction() const { return m_widthFraction; }
    QWidget* ParentWidget() const { return m_parent; }

private:
    QPoint CenteredOnScreen() const;
    QRect ScreenArea() const;
    QMargins OwnFrame() const;
    // The dialog's frame, or the frame the window manager gave another
    // window while this one has none yet.
    QMargins ExpectedFrame() const;
    void LayOutContent(QWidget* content);

    QSize m_preferredSize;
    bool m_framePending = false;
    bool m_refitting = false;
    float m_heightFraction = 0.97f;
    float m_widthFraction = 0.97f;
    QWidget* m_parent = nullptr;
    QWidget* m_content = nullptr;
};
