#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QLatin1String>
#include <QPushButton>
#include <QWidget>

// The widgets both developer dialogs build their forms from: each named as
// the form's object names say, texts translated in the dialog's context.
namespace debugform {

template <typename T>
T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QLabel* Label(const char* context, QWidget* parent, const char* name, const char* text)
{
    auto* label = Named<QLabel>(parent, name);
    label->setText(QCoreApplication::translate(context, text));
    return label;
}

inline QPushButton* Button(const char* context, QWidget* parent, const char* name, const char* text,
                           bool enabled = true)
{
    auto* button = Named<QPushButton>(parent, name);
    button->setText(QCoreApplication::translate(context, text));
    button->setEnabled(enabled);
    return button;
}

} // namespace debugform
