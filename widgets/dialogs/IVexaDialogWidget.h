#pragma once

#include "widgets/dialogs/VexaDialog.h"

// A dialog whose whole content is one widget, usually the top widget of a
// generated form. Base of the message boxes and most dialogs.
class IVexaDialogWidget : public VexaDialog
{
    Q_OBJECT
public:
    IVexaDialogWidget(QWidget* parent, Qt::WindowFlags flags);

    // Sizes to the content, honouring the preferred size up to the screen
    // limit; the result never goes below the size hint.
    void FitToScreen() override;
    // VexaDialog::SetContent, then the content loses its focus rectangles.
    void SetContent(QWidget* content) override;
    void ShowEvent(QShowEvent* event) override;

private:
    QWidget* m_contentWidget = nullptr;
};
