// The part reply reader on whole answers, answers cut at every byte, and
// answers a storage host should never send.
#include "Module/Cloud/Common/MultiPart/PartReplyReader.h"

#include <gtest/gtest.h>

namespace {

using multipart::internal::PartReplyReader;
using State = PartReplyReader::State;

// Feeds the answer in pieces of `piece` bytes, then the close when asked.
State Read(PartReplyReader& reader, const QByteArray& answer, int piece, bool close)
{
    // Stops as soon as the reader leaves Reading, so later pieces are not fed to a finished or
    // damaged reader. The last piece may be short: 5 bytes in pieces of 3 go as 3 and 2.
    for (int at = 0; at < answer.size() && reader.Current() == State::Reading; at += piece)
        reader.Feed(answer.constData() + at, std::min(piece, answer.size() - at));
    // The close can itself decide the state: it completes a body that has no stated length and
    // damages an answer that is still unfinished.
    return close ? reader.Closed() : reader.Current();
}

TEST(PartReplyReader, WholeAnswersReadTheSameInAnyPieces)
{
    const struct
    {
        const char* name;
        QByteArray answer;
        // True only for the HTTP/1.0 answer, whose body has no stated length and so ends with the
        // connection. The others must be complete from their bytes alone.
        bool close;
        int status;
        // The body with its framing removed: the chunks of 4 and 3 bytes, <Err and or>, join to
        // <Error>, while the extension x=y and the trailer X-T leave no trace in it.
        QByteArray body;
    } cases[] = {
        {"sized", "HTTP/1.1 200 OK\r\nETag: \"ab\"\r\nContent-Length: 5\r\n\r\nhello", false, 200, "hello"},
        {"empty", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, 200, ""},
        {"chunked", "HTTP/1.1 403 Forbidden\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\n<Err\r\n3\r\nor>\r\n0\r\nX-T: 1\r\n\r\n",
         false, 403, "<Error>"},
        {"interim first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false, 201, "ok"},
        {"to the close", "HTTP/1.0 500 Internal Server Error\r\nServer: s\r\n\r\nbroken", true, 500, "broken"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, 204, ""},
        {"bare line ends", "HTTP/1.1 200 OK\nContent-Length: 1\n\nx", false, 200, "x"},
        {"bytes after the answer", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nxHTTP/1.1 500", false, 200, "x"},
    };
    for (const auto& c : cases) {
        // Pieces of 1 part every CR from its LF, and 4096 exceeds each answer, so it arrives in
        // one call. Only then does the reader surely see all the bytes after the answer; in pieces
        // of 1, Read() stops before them.
        for (int piece : {1, 3, 4096}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            PartReplyReader reader;
            ASSERT_EQ(Read(reader, c.answer, piece, c.close), State::Complete) << reader.Error().toStdString();
            EXPECT_EQ(reader.StatusCode(), c.status);
            EXPECT_EQ(reader.Body(), c.body);
        }
    }
    PartReplyReader reader;
    Read(reader, cases[0].answer, 7, false);
    EXPECT_EQ(reader.Reason(), QByteArray("OK"));
    ASSERT_EQ(reader.Headers().size(), 2);
    // Headers keep the order they came in and the case of their names. The space after the colon
    // is dropped, but the quotes belong to the ETag and stay.
    EXPECT_EQ(reader.Headers()[0], qMakePair(QByteArray("ETag"), QByteArray("\"ab\"")));
}

TEST(PartReplyReader, UnfinishedAndMalformedAnswersAreDamaged)
{
    // The filler alone is as long as the whole head may be, so the name before it puts this line
    // past the limit.
    const QByteArray longLine = "X-Long: " + QByteArray(PartReplyReader::kMaxHeadBytes, 'a') + "\r\n";
    // The smallest size over the limit, in hex as chunk sizes are written. No data follows it in
    // the case below, so the reader must refuse the announced size without waiting for the bytes.
    const QByteArray hugeChunk = QByteArray::number(PartReplyReader::kMaxBodyBytes + 1, 16);
    const struct
    {
        const char* name;
        // In the chunk without its line end, size 1 takes the x, and the y stands where the line
        // end belongs. The endless line never brings an LF, so the limit has to apply to a line
        // still being gathered. The length 99999999999 does not fit in 32 bits either, so it must
        // not wrap to a small, acceptable number.
        QByteArray answer;
        // The cut answers are merely unfinished until the close, which turns them into damage. The
        // malformed ones must be damaged without it, or a lane would wait on a connection that
        // stays open.
        bool close;
    } cases[] = {
        {"nothing before the close", "", true},
        {"cut in the head", "HTTP/1.1 200 OK\r\nContent-Le", true},
        {"cut in the body", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", true},
        {"cut in a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false},
        {"status out of range", "HTTP/1.1 999 What\r\n\r\n", false},
        {"status not a number", "HTTP/1.1 2x0 OK\r\n\r\n", false},
        {"header without a name", "HTTP/1.1 200 OK\r\n: v\r\n\r\n", false},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nx", false},
        {"length beyond the limit", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", false},
        {"unknown coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false},
        {"chunk beyond the limit", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + hugeChunk + "\r\n", false},
        {"chunk size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false},
        {"chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nxy\r\n", false},
        {"switching protocols", "HTTP/1.1 101 Switching Protocols\r\n\r\n", false},
        {"head beyond the limit", "HTTP/1.1 200 OK\r\n" + longLine + "\r\n", false},
        {"endless line", "HTTP/1.1 200 OK\r\n" + QByteArray(PartReplyReader::kMaxHeadBytes + 1, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartReplyReader reader;
        EXPECT_EQ(Read(reader, c.answer, 4096, c.close), State::Damaged);
        // Damage has to come with a text, whichever rule the answer broke.
        EXPECT_FALSE(reader.Error().isEmpty());
    }
}

// A body read to the close may not outgrow the limit either.
TEST(PartReplyReader, ABodyReadToTheCloseIsBounded)
{
    PartReplyReader reader;
    // With neither a length nor chunks the body runs to the close, so no announced size can be
    // refused beforehand; the reader has to count what arrives.
    const QByteArray head = "HTTP/1.1 200 OK\r\n\r\n";
    reader.Feed(head.constData(), head.size());
    const QByteArray block(1 << 20, 'b');
    // The <= feeds one block more than the limit holds whole: a limit of 2.5 blocks would give k =
    // 0, 1 and 2, three blocks and so past it. The state check ends the loop once the reader
    // refuses.
    for (int k = 0; k <= PartReplyReader::kMaxBodyBytes / block.size() && reader.Current() == State::Reading; ++k)
        reader.Feed(block.constData(), block.size());
    EXPECT_EQ(reader.Current(), State::Damaged);
    // The block that crosses the limit must not be kept whole first and refused afterwards.
    EXPECT_LE(reader.Body().size(), PartReplyReader::kMaxBodyBytes);
}

// Only an answer that leaves the connection exactly at its end, on
// HTTP/1.1 and without a close, lets the lane send the next part on it.
TEST(PartReplyReader, KeepsTheConnectionOnlyWhereTheNextAnswerCannotBeConfused)
{
    const struct
    {
        const char* name;
        QByteArray answer;
        bool close;
        // In the case that asks to close, the word comes second in a list and with a capital, so
        // the header must be split at its commas and compared without regard to case.
        bool keeps;
    } cases[] = {
        {"sized", "HTTP/1.1 200 OK\r\nETag: \"ab\"\r\nContent-Length: 0\r\n\r\n", false, true},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", false, true},
        {"asks to close", "HTTP/1.1 200 OK\r\nConnection: keep-alive, Close\r\nContent-Length: 0\r\n\r\n", false, false},
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", false, false},
        {"to the close", "HTTP/1.1 200 OK\r\n\r\nbody", true, false},
        {"bytes after the answer", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nxHTTP/1.1 500", false, false},
        {"unfinished", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nab", false, false},
    };
    for (const auto& c : cases) {
        for (const int piece : {1, 7, 4096}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            // Every byte the connection brings is fed, past the answer too.
            PartReplyReader reader;
            // Read() would not do here, as it stops at Complete. In pieces of 1 the H after the
            // body x comes in a call of its own, and it must still take back a connection that
            // looked reusable one byte earlier.
            for (int at = 0; at < c.answer.size(); at += piece)
                reader.Feed(c.answer.constData() + at, std::min(piece, c.answer.size() - at));
            // The close completes this answer, yet a connection that has ended cannot carry
            // another part.
            if (c.close)
                reader.Closed();
            EXPECT_EQ(reader.KeepsConnection(), c.keeps);
        }
    }
}

} // namespace
