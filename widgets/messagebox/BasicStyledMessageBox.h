#pragma once

#include "widgets/messagebox/IMessageBox.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "widgets/messagebox/MessageBoxForm.h"

#include <QString>

// A styled, frameless message box: a title (empty means the application's
// name), a text and a row of buttons. The kinds derive from it and differ
// only in their buttons and extras.
//
// The text is passed through the message context of the translator. A
// "#" key with a catalogue entry shows its translation, which may hold rich
// text and links; any other text (already translated, or from outside the
// program) is shown as plain text, so markup in it is never interpreted.
//
// A box is a widget and belongs to the GUI thread: build it there. Any
// thread may show it through ExecMessageBox and its siblings; a worker that
// has no box yet builds and shows one inside RunOnGuiThread. A box built on
// another thread is never shown (the show functions refuse it).
class BasicStyledMessageBox : public IMessageBox
{
    Q_OBJECT
public:
    BasicStyledMessageBox(QString title, QString textKey, QWidget* parent);
    ~BasicStyledMessageBox() override;

    // The text area's font and the panel and button looks.
    void ApplyStyle() override;
    // The text area takes its text's height within the Sizes limits, then
    // the box fits and centres as every dialog does.
    void FitToScreen() override;

    // Texts and visibility of the buttons and extras.
    virtual void SetupButtons();
    // Button clicks, the retitle and new-text signals, and the show signal
    // (a blocking queued connection, so a caller on another thread waits).
    virtual void ConnectButtons();

    // The code of the clicked button for the kinds that keep one; the
    // cancel code until a button sets it, so a box closed with Escape or
    // from outside answers cancel.
    int ButtonCode() const { return m_buttonCode; }
    QString Title() const { return m_title; }
    QString Text() const { return m_text; }
    // True when the text is shown as rich text (a catalogue translation).
    bool ShowsRichText() const { return m_richText; }
    // True when the box was built on the application's GUI thread.
    bool BelongsToGuiThread() const;
    const MessageBoxForm& Form() const { return m_form; }

public slots:
    // Shows the box, announces it to the message-box observers and runs its
    // modal loop; result = the loop's result (1 accepted, 0 rejected).
    virtual void Exec(int& result);
    void SetTitleImpl(QString title);
    // The new text is shown as it is, as plain text.
    void SetTextImpl(QString text);

signals:
    void SignalSetTitle(QString title);
    void SignalSetText(QString text);
    void SignalShow(int& result);

protected:
    void SetButtonCode(int code) { m_buttonCode = code; }
    // Sets the text area to the fixed width and the minimum height of the
    // Sizes group and shows the current text.
    void ShowText();

    MessageBoxForm m_form;

private:
    QString m_title;
    QString m_text;
    bool m_richText = false;
    int m_buttonCode = MessageBoxCancel;
};
