#include "screens/share/mail/SmtpReplyReader.h"

bool SmtpReplyReader::Feed(const QByteArray& rawLine)
{
    if (m_complete) {
        m_text.clear();
        m_code.clear();
        m_complete = false;
    }
    QByteArray line = rawLine;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (m_text.size() + line.size() + 1 > kMaxReplyBytes) {
        m_overflowed = true;
        return false;
    }
    m_text += line + '\n';
    if (line.size() > 3 && line.at(3) == '-')
        return false;
    m_code = line.left(3);
    m_complete = true;
    return true;
}
