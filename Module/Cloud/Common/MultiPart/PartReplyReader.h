#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace multipart {
namespace internal {

// Reads one HTTP/1.1 answer as its bytes arrive: the status line, the
// header lines and a body sized by Content-Length, sent in chunks, or read
// to the close. Interim 1xx answers are skipped. The answer comes from the
// storage host, so every size is bounded and a malformed answer is damaged,
// never trusted.
class PartReplyReader
{
public:
    enum class State { Reading, Complete, Damaged };

    // The state once these bytes are read; bytes after a complete answer
    // are ignored.
    State Feed(const char* data, qint64 size);
    // The connection has closed: a body read to the close ends there, any
    // other unfinished answer is damaged.
    State Closed();

    State Current() const { return m_state; }
    int StatusCode() const { return m_status; }
    const QByteArray& Reason() const { return m_reason; }
    const QList<QPair<QByteArray, QByteArray>>& Headers() const { return m_headers; }
    const QByteArray& Body() const { return m_body; }
    // Why the answer is damaged.
    const QString& Error() const { return m_error; }
    // Whether the connection may carry the next request: a complete HTTP/1.1
    // answer whose end its size told (not the close), that does not ask to
    // close, and after which nothing more was fed.
    bool KeepsConnection() const;
    // Whether any byte of an answer has been fed.
    bool Started() const { return m_fedAny; }

    // Longest head (status and header lines) and body read.
    static constexpr int kMaxHeadBytes = 64 * 1024;
    static constexpr int kMaxBodyBytes = 8 * 1024 * 1024;

private:
    enum class Step { StatusLine, HeaderLines, SizedBody, ChunkSize, ChunkData, ChunkEnd, Trailers, BodyToClose, Done };

    State Damage(const QString& why);
    // Takes one line (without CRLF) from the pending bytes; false when none
    // is whole yet (or the head grew too long: damaged).
    bool TakeLine(QByteArray& line);
    bool ReadStatusLine(const QByteArray& line);
    bool ReadHeaderLine(const QByteArray& line);
    // Chooses how the body is read once the head has ended.
    bool StartBody();
    bool AppendBody(const char* data, qint64 size);
    State Run();

    State m_state = State::Reading;
    Step m_step = Step::StatusLine;
    QByteArray m_pending;  // bytes fed and not yet read, from m_pos on
    int m_pos = 0;
    int m_lineBytes = 0;   // of the lines read in the current head (or chunk line)
    int m_status = 0;
    bool m_http11 = false;
    bool m_fedAny = false;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    qint64 m_left = 0; // of the sized body or the current chunk
    QString m_error;
};

} // namespace internal
} // namespace multipart
