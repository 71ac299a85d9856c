#pragma once

#include "Sources/Utils/WebLinks/Links.h"

#include <QList>
#include <QUrl>

namespace velmoratest {

// Takes the place of the desktop for the scope: every URL handed to it is
// recorded instead of opened.
class ScopedUrlRecorder
{
public:
    explicit ScopedUrlRecorder(bool answer = true)
    {
        Links::SetUrlOpener([this, answer](const QUrl& url) {
            m_urls.append(url);
            return answer;
        });
    }
    ~ScopedUrlRecorder() { Links::SetUrlOpener({}); }
    ScopedUrlRecorder(const ScopedUrlRecorder&) = delete;
    ScopedUrlRecorder& operator=(const ScopedUrlRecorder&) = delete;

    const QList<QUrl>& Urls() const { return m_urls; }

private:
    QList<QUrl> m_urls;
};

} // namespace velmoratest
