#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The frame both choosers share: a white main widget holding the title
// above a centred row of tool buttons, with room above and below.
// Non-owning pointers; the Qt tree owns them.
struct ChooserFrame
{
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* MainWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QSpacerItem* verticalSpacer = nullptr;
    QWidget* widget_2 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* title = nullptr;
    QWidget* widget_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    QSpacerItem* verticalSpacer_2 = nullptr;

    // Sets up the dialog (object name, size, icon, size policy) and builds
    // the frame with the dialog layout's spacing and the main widget's
    // style sheet; the buttons go in with AddButton, then Finish.
    void Build(QDialog* dialog, const QString& objectName, int width, int height, int dialogSpacing,
               const QString& mainStyleSheet);
    // A tool button with the text under the icon, in the row; an empty icon
    // name gives none (normal, "_locked" and "_selected" pictures).
    QToolButton* AddButton(const QString& objectName, const QString& iconName);
    // The closing spacers.
    void Finish();
};

// Registers the choosers' compiled icons and the main form's (head, body,
// object, ...); safe to call any number of times.
void InitChooserResources();
