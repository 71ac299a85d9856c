#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace signintest {

// Each time a visible top-level dialog with the object name shows, the
// action runs on it and must close it (by default: rejected, as by the
// window's close button); counts the showings.
class DialogCloser
{
public:
    explicit DialogCloser(QString objectName, std::function<void(QDialog*)> action = {})
        : m_name(std::move(objectName))
        , m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (!dialog || !dialog->isVisible() || dialog->objectName() != m_name)
                    continue;
                ++m_shown;
                if (m_action)
                    m_action(dialog);
                else
                    dialog->reject();
            }
        });
        m_timer.start(20);
    }

    int Shown() const { return m_shown; }

private:
    QString m_name;
    std::function<void(QDialog*)> m_action;
    QTimer m_timer;
    int m_shown = 0;
};

} // namespace signintest
