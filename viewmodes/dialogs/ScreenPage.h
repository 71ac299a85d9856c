#pragma once

#include <QString>

class QWidget;

// A plain page that names its screen: the widget a screen shows until its
// own form is built. Made without a parent; the mode places it in its page.
QWidget* MakeScreenPage(const QString& screenName);
