#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace velmoratest {

// Stands in for the desktop's file manager: records the addresses the code
// asks the desktop to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Urls() const { return m_urls; }

public slots:
    void Open(const QUrl& url) { m_urls << url; }

private:
    QList<QUrl> m_urls;
};

} // namespace velmoratest
