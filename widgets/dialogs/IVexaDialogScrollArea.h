#pragma once

#include "widgets/dialogs/VexaDialog.h"

class QScrollArea;

// A dialog whose content sits in a scroll area: it grows with its content up
// to the screen limit and scrolls beyond it. It gets no default title; the
// derived dialog sets its own.
class IVexaDialogScrollArea : public VexaDialog
{
    Q_OBJECT
public:
    IVexaDialogScrollArea(QWidget* parent, Qt::WindowFlags flags);

    void SetDefaultTitle() override;
    void FitToScreen() override;
    void ShowEvent(QShowEvent* event) override;
    // Width of the content up to the screen limit, with room for the
    // vertical scroll bar when both bars show.
    virtual void FitWidth();
    // Height of the content up to the screen limit; grows in 5-pixel steps
    // while the vertical bar still shows.
    virtual void FitHeight();

    // Keeps the area, makes its widget resizable and sets that widget as the
    // content (the style is applied, the title left alone). A null area is
    // only stored.
    void SetScrollArea(QScrollArea* area);
    QScrollArea* ScrollArea() const { return m_scrollArea; }

private:
    // The area and its widget, both present.
    bool HasScrollContent() const;

    QScrollArea* m_scrollArea = nullptr;
};
