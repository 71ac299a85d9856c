#pragma once

class QLabel;
class QWidget;

// Shows the program's logo, height logical pixels high and sharp on the
// primary screen, in the label; a neighbour's content then starts right of
// the label (its left margin becomes the label's width, the other margins
// stay). A null label does nothing; without the logo resource the label is
// left alone.
void ShowLogoInLabel(QLabel* label, QWidget* neighbour, int height);
