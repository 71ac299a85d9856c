/*
 * Turns the bytes of one HTTP answer, in whatever pieces they arrive, into a status, headers and a
 * body. Feed adds a piece to m_pending and Run moves m_step forward as far as the bytes reach, so
 * a line or chunk split between two pieces is taken up again at the next call. m_state leaves
 * Reading once, for Complete or Damaged, and parsing stops there. Closed must be told of the
 * connection's end, since a body without a stated size completes only then.
 */
#include "Module/Cloud/Common/MultiPart/PartReplyReader.h"

#include <algorithm>

namespace multipart {
namespace internal {

namespace {

bool IsDigits(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A chunk size: hex digits, then an optional ";extension".
bool ChunkSizeOf(const QByteArray& line, qint64& size)
{
    // "1a;name=x" gives the digits "1a" and a size of 26; the extension is dropped.
    const int semicolon = line.indexOf(';');
    const QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    // Eight hex digits reach at most 4294967295, so adding the size to the body's length cannot
    // overflow a qint64.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    bool ok = false;
    size = digits.toLongLong(&ok, 16);
    return ok && size >= 0;
}

} // namespace

PartReplyReader::State PartReplyReader::Feed(const char* data, qint64 size)
{
    if (m_state != State::Reading || size <= 0) {
        // Bytes after the answer: nothing the next request could trust.
        if (size > 0)
            m_pending.append('\0');
        return m_state;
    }
    m_fedAny = true;
    m_pending.append(data, static_cast<int>(size));
    Run();
    // What was read goes; only an unfinished line stays (bounded by the
    // head's limit).
    m_pending.remove(0, m_pos);
    m_pos = 0;
    return m_state;
}

PartReplyReader::State PartReplyReader::Closed()
{
    // Every fed byte has been read as far as it goes already.
    if (m_state != State::Reading)
        return m_state;
    if (m_step == Step::BodyToClose) {
        m_state = State::Complete;
        return m_state;
    }
    // m_lineBytes stays above 0 after an interim answer, so a close after a 100 counts as the
    // middle of the answer even though the step is StatusLine again.
    return Damage(m_step == Step::StatusLine && m_lineBytes == 0 && m_pending.size() == m_pos
                      ? QStringLiteral("The connection closed before an answer")
                      : QStringLiteral("The connection closed in the middle of the answer"));
}

PartReplyReader::State PartReplyReader::Damage(const QString& why)
{
    m_state = State::Damaged;
    m_error = why;
    return m_state;
}

bool PartReplyReader::TakeLine(QByteArray& line)
{
    const int end = m_pending.indexOf('\n', m_pos);
    if (end < 0) {
        // The unfinished part is only compared here, not added to m_lineBytes, so it is not
        // counted twice when the rest of the line arrives.
        if (m_lineBytes + (m_pending.size() - m_pos) > kMaxHeadBytes)
            Damage(QStringLiteral("The answer's head is too long"));
        return false;
    }
    m_lineBytes += end + 1 - m_pos;
    if (m_lineBytes > kMaxHeadBytes) {
        Damage(QStringLiteral("The answer's head is too long"));
        return false;
    }
    line = m_pending.mid(m_pos, end - m_pos);
    if (line.endsWith('\r'))
        line.chop(1);
    m_pos = end + 1;
    return true;
}

bool PartReplyReader::ReadStatusLine(const QByteArray& line)
{
    // "HTTP/1.x NNN reason"
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ')
        return false;
    // In "HTTP/1.1 200 OK" the minor version is at index 7, the code at 9 to 11 and the reason
    // from 13. A line of exactly 12 characters, without a reason, passes too.
    const QByteArray code = line.mid(9, 3);
    if (!IsDigits(code) || (line.size() > 12 && line[12] != ' '))
        return false;
    m_status = code.toInt();
    m_http11 = line[7] != '0';
    m_reason = line.mid(13).trimmed();
    // Drops the headers of an interim answer, so they do not mix with the final one's.
    m_headers.clear();
    return m_status >= 100 && m_status <= 599;
}

bool PartReplyReader::ReadHeaderLine(const QByteArray& line)
{
    const int colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArray name = line.left(colon);
    // Refuses "Name : value", and also a folded line, which begins with a blank.
    if (name.contains(' ') || name.contains('\t'))
        return false;
    m_headers.append({name, line.mid(colon + 1).trimmed()});
    return true;
}

bool PartReplyReader::StartBody()
{
    QByteArray length;
    bool chunked = false;
    for (const auto& header : m_headers) {
        const QByteArray name = header.first.toLower();
        if (name == "content-length") {
            // Eighteen digits always fit a qint64. Repeated lengths pass only when written alike:
            // "5" and "5" agree, "5" and "05" do not.
            if (!IsDigits(header.second) || header.second.size() > 18 || (!length.isEmpty() && length != header.second))
                return false;
            length = header.second;
        } else if (name == "transfer-encoding") {
            // Chunked has to be the last coding: "gzip, chunked" passes, while "chunked, gzip" is
            // refused.
            chunked = header.second.toLower().split(',').last().trimmed() == "chunked";
            if (!chunked)
                return false;
        }
    }
    if (m_status == 204 || m_status == 304) {
        m_step = Step::Done;
    } else if (chunked) {
        m_step = Step::ChunkSize;
    } else if (!length.isEmpty()) {
        m_left = length.toLongLong();
        if (m_left > kMaxBodyBytes)
            return false;
        m_step = m_left == 0 ? Step::Done : Step::SizedBody;
    } else {
        m_step = Step::BodyToClose;
    }
    return true;
}

bool PartReplyReader::AppendBody(const char* data, qint64 size)
{
    // Sized bodies and chunks are checked against the limit before their data is read, so this
    // check is what stops a body read to the close.
    if (m_body.size() + size > kMaxBodyBytes) {
        Damage(QStringLiteral("The answer's body is too long"));
        return false;
    }
    m_body.append(data, static_cast<int>(size));
    return true;
}

// A false TakeLine means either that no whole line is there yet or that the head was too long;
// returning m_state tells the two apart.
PartReplyReader::State PartReplyReader::Run()
{
    QByteArray line;
    while (m_state == State::Reading) {
        switch (m_step) {
        case Step::StatusLine:
            if (!TakeLine(line))
                return m_state;
            if (!ReadStatusLine(line))
                return Damage(QStringLiteral("The answer has no HTTP status line"));
            m_step = Step::HeaderLines;
            break;
        case Step::HeaderLines:
            if (!TakeLine(line))
                return m_state;
            if (!line.isEmpty()) {
                if (!ReadHeaderLine(line))
                    return Damage(QStringLiteral("The answer has a malformed header line"));
                break;
            }
            // An interim answer ends with its head; the real one follows.
            if (m_status < 200) {
                if (m_status == 101)
                    return Damage(QStringLiteral("The answer switches protocols"));
                // m_lineBytes is not reset, so interim heads and the final one share the 64 KiB,
                // and a stream of 1xx answers cannot go on without end.
                m_step = Step::StatusLine;
                break;
            }
            if (!StartBody())
                return Damage(QStringLiteral("The answer's body has no usable size"));
            // The head's bytes must not count against the first chunk line.
            m_lineBytes = 0;
            break;
        case Step::SizedBody:
        case Step::ChunkData: {
            // With 10 bytes left and 4 pending, 4 are taken and m_left falls to 6; the next pass
            // takes 0 and returns to wait.
            const qint64 taken = std::min<qint64>(m_pending.size() - m_pos, m_left);
            if (taken == 0)
                return m_state;
            if (!AppendBody(m_pending.constData() + m_pos, taken))
                return m_state;
            m_pos += static_cast<int>(taken);
            m_left -= taken;
            if (m_left == 0)
                m_step = m_step == Step::SizedBody ? Step::Done : Step::ChunkEnd;
            break;
        }
        case Step::BodyToClose:
            if (!AppendBody(m_pending.constData() + m_pos, m_pending.size() - m_pos))
                return m_state;
            m_pos = m_pending.size();
            return m_state;
        case Step::ChunkSize: {
            if (!TakeLine(line))
                return m_state;
            // Chunk lines are bounded one by one; their count by the body's limit.
            m_lineBytes = 0;
            qint64 size = 0;
            if (!ChunkSizeOf(line, size))
                return Damage(QStringLiteral("The answer has a malformed chunk"));
            if (size == 0) {
                m_step = Step::Trailers;
            } else {
                if (m_body.size() + size > kMaxBodyBytes)
                    return Damage(QStringLiteral("The answer's body is too long"));
                m_left = size;
                m_step = Step::ChunkData;
            }
            break;
        }
        case Step::ChunkEnd:
            if (!TakeLine(line))
                return m_state;
            m_lineBytes = 0;
            // After a size of 5, the data "helloX" leaves "X" before the line end: the chunk was
            // longer than announced.
            if (!line.isEmpty())
                return Damage(QStringLiteral("The answer has a malformed chunk"));
            m_step = Step::ChunkSize;
            break;
        case Step::Trailers:
            // Trailer lines are dropped, but m_lineBytes keeps growing over them, so together they
            // stay within the head's limit.
            if (!TakeLine(line))
                return m_state;
            if (line.isEmpty())
                m_step = Step::Done;
            break;
        case Step::Done:
            m_state = State::Complete;
            return m_state;
        }
    }
    return m_state;
}

bool PartReplyReader::KeepsConnection() const
{
    if (m_state != State::Complete || !m_http11 || m_step == Step::BodyToClose || !m_pending.isEmpty())
        return false;
    for (const auto& header : m_headers) {
        if (header.first.compare("connection", Qt::CaseInsensitive) != 0)
            continue;
        // The header may list several tokens; "keep-alive, Close" rules out the next request as
        // well.
        for (const QByteArray& token : header.second.split(','))
            if (token.trimmed().compare("close", Qt::CaseInsensitive) == 0)
                return false;
    }
    return true;
}

} // namespace internal
} // namespace multipart
