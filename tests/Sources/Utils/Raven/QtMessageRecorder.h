#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace velmoratest {

// Records what is written to Qt's debug streams (from any thread) while it
// lives; the previous handler comes back afterwards.
class QtMessageRecorder
{
public:
    QtMessageRecorder();
    ~QtMessageRecorder();
    QtMessageRecorder(const QtMessageRecorder&) = delete;
    QtMessageRecorder& operator=(const QtMessageRecorder&) = delete;

    QStringList Messages() const;
    QStringList Messages(QtMsgType type) const;
    int Count(const QString& text) const;
    // Messages that start with the prefix.
    QStringList StartingWith(const QString& prefix) const;
    void Clear();

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler m_previous = nullptr;
};

} // namespace velmoratest
