#pragma once

#include <QString>

class QWidget;

// The red border of an input field that failed validation.

// " \nQWidget#<name>{...red 1px border...}"
QString ErrorBorderStyleSheet(const QString& objectName);
// Appends the border unless the style sheet already holds it, so marking
// twice and clearing once leaves no border.
void MarkInvalid(QWidget* widget);
// Removes every copy of the border from the style sheet.
void ClearInvalidMark(QWidget* widget);
