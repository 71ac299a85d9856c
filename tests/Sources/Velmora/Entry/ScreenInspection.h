#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a user can see wrong on a window: parts of it cut off or outside
// the screen, scroll bars where everything should fit, and texts that are
// not in the language of the catalogue the program speaks.
namespace screeninspection {

// Faults of the window's layout, one line each ("<object>: <what>"):
// - the window reaches past the screen;
// - a visible button, label, field, box or slider is cut off by its
//   parents or the window (contents of lists, tables and scroll areas that
//   are made to scroll excepted; the main window's page areas host whole
//   screens and are judged too);
// - a label's or button's text is wider or taller than the room its widget
//   gives it (a push button's inside its border and padding), or an empty
//   field's hint is shortened;
// - a visible control, list or table lies under a widget it neither holds
//   nor belongs to (a screen's content under the tool bar);
// - two widgets one layout sets side by side lie on each other;
// - a screen the main window hosts does not fill its page area (shifted
//   under a bar, or leaving the window's right part empty);
// - the main window's left or right tool bar shows a scroll bar.
QStringList LayoutFaults(QWidget* window);

// Every text the window shows: its title, the texts, titles, placeholders
// and tool tips of its visible widgets, the text of its read-only text
// views (a box's message) and every item of its visible combo
// boxes (a language chooser's excepted: each language has its own name),
// tabs and table headers. Markup is taken out.
QStringList ShownTexts(QWidget* window);

// The texts that are not in the edition's language: for Russian, texts
// with a Latin word that is no name the edition keeps (KeptInRussian); for
// English, texts with a Cyrillic letter. For both, a raw "#Key" and a
// misspelt OK.
QStringList ForeignTexts(const QStringList& texts, bool russian);

} // namespace screeninspection
