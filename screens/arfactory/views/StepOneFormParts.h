#pragma once

#include <QString>

class QColor;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// Pieces the wizard's page forms share.
namespace steponeform {

// A push button named for the form, not auto-default.
QPushButton* Button(const char* objectName, const QString& text, QWidget* parent = nullptr);
QFrame* Frame(const char* objectName);
QLabel* Label(const char* objectName, const QString& text);
// A background for the widget alone, not for the buttons and fields in it.
void SetOwnBackground(QWidget* widget, const QColor& colour);
// The arrow icon at 15 x 8 after (rightToLeft) or before the text.
void SetArrow(QPushButton* button, const char* iconPath, bool rightToLeft);
// The mail note under the main page's choices: the order text, a line
// break and the request text whose link mails the support address.
QString OrderNoteText();

} // namespace steponeform
