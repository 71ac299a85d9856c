#pragma once

#include <QByteArray>
#include <QString>

// Gathers the lines of one SMTP reply. A reply may span several lines
// ("250-..." until "250 ...") and arrive in any number of reads; it is
// complete at its final line only, whose fourth character is not "-".
class SmtpReplyReader
{
public:
    // A server that keeps a reply going without end is cut off here.
    static constexpr int kMaxReplyBytes = 64 * 1024;

    // Takes one line (with or without its line end). True when the line
    // ends the reply: Code() and Text() then describe it until the next
    // line starts another.
    bool Feed(const QByteArray& line);
    // Too long a reply: the conversation cannot go on.
    bool Overflowed() const { return m_overflowed; }

    // The first three characters of the final line.
    QByteArray Code() const { return m_code; }
    // Every line of the reply, each with a line feed.
    QString Text() const { return QString::fromUtf8(m_text); }

private:
    QByteArray m_text;
    QByteArray m_code;
    bool m_complete = false;
    bool m_overflowed = false;
};
