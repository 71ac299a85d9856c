#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QLabel;

// The regional edition's note on signing in through a social network: it
// points to the web platform and to the support address.
class SigninViaSocialNetworksView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit SigninViaSocialNetworksView(QWidget* parent);

    // The message keeps its width once measured, so the wrapped text sets
    // the height.
    void FitToScreen() override;
    void ApplyStyle() override;

    QLabel* MessageLabel() const { return m_message; }

private:
    QWidget* m_view = nullptr;
    QWidget* m_buttons = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
};
