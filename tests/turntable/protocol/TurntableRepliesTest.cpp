/*
 * Checks the turntable's protocol without a serial line: replies are fed in as text and the
 * resulting writes, delegate events and limits are compared at once, with no waiting. Bench joins
 * a PhotomechanicsTurntable to a recording line and a recording delegate. Constructing it sends
 * the start-up batch, a version reply makes it connected and sets off the jog, and from then on
 * motions are accepted and matched to their replies. The last tests use TurntableReplyParser
 * alone, to pin down its grammar, its buffering between chunks and the bound on that buffer.
 */
#include "tests/turntable/protocol/RecordingCommunicator.h"
#include "tests/turntable/protocol/RecordingTurntableDelegate.h"
#include "turntable/protocol/PhotomechanicsTurntable.h"

#include <gtest/gtest.h>

using namespace turntable;
using turntabletest::RecordingCommunicator;
using turntabletest::RecordingLine;
using turntabletest::RecordingTurntableDelegate;

namespace {

const char* const kStartup = "#l.#SetSendNewLines:1.#GetVersionInfo.#GetStepsPerRound.#GetMaxAllowedSpeed.";

// The line and the delegate are shared with the test, so what was written or reported can be read
// after the turntable has acted, or even after it has been destroyed.
struct Bench {
    std::shared_ptr<RecordingLine> line = std::make_shared<RecordingLine>();
    std::shared_ptr<RecordingTurntableDelegate> delegate = std::make_shared<RecordingTurntableDelegate>();
    std::unique_ptr<PhotomechanicsTurntable> table;

    explicit Bench(bool opens = true)
    {
        // Must be set before the turntable is built, because the port is opened and the start-up
        // batch written during construction.
        line->opens = opens;
        table = std::make_unique<PhotomechanicsTurntable>(std::make_unique<RecordingCommunicator>(line),
                                                          vserialport::IDeviceCommunicator::ConnectionInfo{"tt", "sim"},
                                                          delegate);
    }
    // Takes the bench through the version reply, then drops the start-up batch and the jog from
    // the recorded writes so a test sees just its own. The delegate's "connected" and "version SIM
    // 1 0" events stay, and the jog is still unanswered.
    void Connect()
    {
        line->Reply("[#GetVersionInfo.SIM 1 0]\n");
        line->writes.clear();
    }
};

TEST(TurntableProtocolTest, StartUpBatchAndConnectionByTheVersionReply)
{
    // With a port that does not open, nothing is written and the turntable stays disconnected.
    Bench failed(false);
    EXPECT_TRUE(failed.line->writes.empty());
    EXPECT_FALSE(failed.table->IsConnected());

    Bench bench;
    ASSERT_EQ(bench.line->writes, std::vector<std::string>{kStartup});
    // Before the version reply these three calls must neither write nor close the line; the single
    // write counted below is the start-up batch.
    bench.table->Rotate(36, 1, true);
    bench.table->StopRotation();
    bench.table->Disconnect();
    EXPECT_EQ(bench.line->writes.size(), 1u) << "nothing goes out before the version reply";
    EXPECT_EQ(bench.line->disconnects, 0);

    // "Success" acknowledges the command but is not a version, so it must not count as a
    // connection.
    bench.line->Reply("[#GetVersionInfo.Success]\n");
    EXPECT_FALSE(bench.table->IsConnected());
    bench.line->Reply("[#GetVersionInfo.V 2 1]\n");
    EXPECT_TRUE(bench.table->IsConnected());
    EXPECT_EQ(bench.table->GetVersionInfo(), "V 2 1");
    EXPECT_EQ(bench.line->writes.back(), "#RotateSteps:1.#RotateSteps:-1.");
    // There is no "started" here although the jog has been sent: a motion starts for the delegate
    // when the table answers "Processing".
    EXPECT_EQ(bench.delegate->events, (std::vector<std::string>{"connected", "version V 2 1"}));
    EXPECT_EQ(bench.table->GetInterfaceName(), "tt");
}

// One row of the reply table: text fed in chunk by chunk, and the two values the turntable should
// hold afterwards. Rows whose reply is refused expect 12800 steps and a speed of 4273, the values
// in force before any reply.
struct ReplyCase {
    const char* name;
    std::vector<std::string> chunks;
    float stepsPerTurn;     // expected after the chunks
    float maxAllowedSpeed;  // expected after the chunks
};

class TurntableReplyTable : public ::testing::TestWithParam<ReplyCase> {};

// The bench is never connected here, so the limits must follow the replies even before a version
// has come.
TEST_P(TurntableReplyTable, SetsLimitsFromCompleteLinesOnly)
{
    Bench bench;
    for (const auto& chunk : GetParam().chunks)
        bench.line->Reply(chunk);
    const TurnTimeLimits limits = bench.table->GetTurnTimeLimits();
    // The shortest turn is steps per turn over steps per second: with 12800 and 4273 that is just
    // under 3 seconds. The two fields cannot be read directly, so the quotient stands for both.
    EXPECT_FLOAT_EQ(limits.minSeconds, GetParam().stepsPerTurn / GetParam().maxAllowedSpeed);
    EXPECT_EQ(limits.maxSeconds, 0.0f);
}

// A reply counts once its line feed has arrived, so "NoLineFeed" changes nothing while the split
// one is joined and applied. Letters, zero and a number too large for an int are refused and leave
// the old value, but 1000000 is accepted and lowered to 999999. Text around the brackets and a
// carriage return do no harm.
INSTANTIATE_TEST_SUITE_P(
    Replies, TurntableReplyTable,
    ::testing::Values(
        ReplyCase{"NoLineFeed", {"[#GetStepsPerRound.6400]"}, 12800, 4273},
        ReplyCase{"SplitOverTwoChunks", {"[#GetStepsPer", "Round.6400]\n"}, 6400, 4273},
        ReplyCase{"TwoInOneChunk", {"[#GetStepsPerRound.6400]\n[#GetMaxAllowedSpeed.3200]\n"}, 6400, 3200},
        ReplyCase{"Letters", {"[#GetStepsPerRound.abc]\n"}, 12800, 4273},
        ReplyCase{"Zero", {"[#GetStepsPerRound.0]\n"}, 12800, 4273},
        ReplyCase{"BeyondInt", {"[#GetStepsPerRound.99999999999]\n"}, 12800, 4273},
        ReplyCase{"Clamped", {"[#GetStepsPerRound.1000000]\n"}, 999999, 4273},
        ReplyCase{"NoiseAround", {"echo #l.[#GetMaxAllowedSpeed.3000]junk\r\n"}, 12800, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TurntableProtocolTest, TwoRepliesGiveTwoSecondTurnsAndMatchingAcceleration)
{
    Bench bench;
    bench.line->Reply("[#GetStepsPerRound.6400]\n[#GetMaxAllowedSpeed.3200]\n");
    // 6400 steps at 3200 steps a second take 2 seconds.
    EXPECT_FLOAT_EQ(bench.table->GetTurnTimeLimits().minSeconds, 2.0f);
    bench.Connect();
    bench.table->Rotate(36, 1, true);
    // Speed and acceleration both scale with the steps per turn: 6400 * 36 / 360 = 640, and an
    // acceleration of three turns' worth of steps, 3 * 6400 = 19200.
    EXPECT_EQ(bench.line->writes.back(), "#SetTargetSpeed:640.#SetAcceleration:19200.#RotateSteps:6400.");
}

TEST(TurntableProtocolTest, RotationBatchesAndTheirReplies)
{
    Bench bench;
    bench.line->Reply("[#GetStepsPerRound.12800]\n");
    bench.Connect();

    bench.table->Rotate(36, 1.1f, true);
    bench.table->Rotate(36, 1.1f, false);
    bench.table->RotateInfinite(36, false);
    // 10000 degrees a second would need about 355556 steps a second, so the speed sent is the
    // allowed maximum of 4273. The acceleration does not change.
    bench.table->Rotate(10000, 1, true);
    EXPECT_EQ(bench.line->writes, (std::vector<std::string>{
                                      "#SetTargetSpeed:1280.#SetAcceleration:38400.#RotateSteps:14080.",
                                      "#SetTargetSpeed:1280.#SetAcceleration:38400.#RotateSteps:-14080.",
                                      "#SetTargetSpeed:1280.#SetAcceleration:38400.#RotateInfinite:-1.",
                                      "#SetTargetSpeed:4273.#SetAcceleration:38400.#RotateSteps:12800.",
                                  }));
    // The last motion sent (the 12800 steps) is the one now awaited.
    bench.line->writes.clear();
    bench.delegate->events.clear();
    // These answer motions that a later command has replaced, so neither their starts nor their
    // ends may be reported.
    bench.line->Reply("[#RotateSteps:14080.Processing]\n[#RotateSteps:14080.Success]\n[#RotateInfinite:-1.Canceled]\n");
    // Neither reply is a start or an end: one belongs to a setting, and "Moving" is not a state
    // that changes anything for the awaited motion.
    bench.line->Reply("[#SetTargetSpeed:1280.Success]\n[#RotateSteps:12800.Moving]\n");
    EXPECT_TRUE(bench.delegate->events.empty()) << "replies of the earlier motions";
    bench.line->Reply("[#RotateSteps:12800.Processing]\n");
    bench.line->Reply("[#RotateSteps:12800.Success]\n");
    EXPECT_EQ(bench.delegate->events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(bench.line->writes, std::vector<std::string>{"#SetEngineEnabled:0."});

    // The motion has already ended and the engine is off, yet a stop still sends its cancel
    // command.
    bench.table->StopRotation();
    EXPECT_EQ(bench.line->writes.back(), "#CancelRotation.");
}

// Each motion's replies, one motion at a time: backward ones answer with a
// signed argument and end like forward ones; an endless one ends cancelled.
TEST(TurntableProtocolTest, EveryMotionEndsByItsOwnReply)
{
    Bench bench;
    bench.line->Reply("[#GetStepsPerRound.12800]\n");
    bench.Connect();
    // "started" comes with the first move and "finished" with the last, so the success of the +1
    // step in the middle is not reported. This also clears the jog out of the way for the motions
    // below.
    bench.line->Reply("[#RotateSteps:1.Processing]\n[#RotateSteps:1.Success]\n"
                      "[#RotateSteps:-1.Processing]\n[#RotateSteps:-1.Success]\n");
    EXPECT_EQ(bench.delegate->events, (std::vector<std::string>{"connected", "version SIM 1 0", "started", "finished"}))
        << "the jog's two moves are one rotation";
    // The argument in each reply must equal the one sent, sign included: 1.1 turns backward is
    // -14080.
    const struct {
        bool endless;
        bool forward;
        const char* replies;
    } motions[] = {
        {false, true, "[#RotateSteps:14080.Processing]\n[#RotateSteps:14080.Success]\n"},
        {false, false, "[#RotateSteps:-14080.Processing]\n[#RotateSteps:-14080.Success]\n"},
        {true, false, "[#RotateInfinite:-1.Processing]\n[#RotateInfinite:-1.Canceled]\n"},
    };
    for (const auto& motion : motions) {
        bench.delegate->events.clear();
        bench.line->writes.clear();
        if (motion.endless)
            bench.table->RotateInfinite(36, motion.forward);
        else
            bench.table->Rotate(36, 1.1f, motion.forward);
        bench.line->Reply(motion.replies);
        // "Canceled" ends the endless motion just as "Success" ends a counted one: one finish,
        // then the engine is switched off.
        EXPECT_EQ(bench.delegate->events, (std::vector<std::string>{"started", "finished"})) << motion.replies;
        EXPECT_EQ(bench.line->writes.back(), "#SetEngineEnabled:0.") << motion.replies;
    }
    // A motion the studio did not send itself, with none of its own waiting.
    bench.delegate->events.clear();
    bench.line->Reply("[#RotateSteps:5.Processing]\n[#RotateSteps:5.Success]\n");
    EXPECT_EQ(bench.delegate->events, (std::vector<std::string>{"started", "finished"}));
}

// The studio's start-up cancels the jog, and the table's answer can still be
// on its way when the first recording's turn is sent: replayed as the table
// sent it, it must not end that turn, nor switch its engine off.
TEST(TurntableProtocolTest, TheCancelledJogsLateRepliesDoNotEndTheNextTurn)
{
    Bench bench;
    // Connects with a full set of start-up replies in one chunk instead of Connect(), and leaves
    // the jog unanswered so that its replies can arrive late.
    bench.line->Reply("[#SetSendNewLines:1.Success]\n[#GetVersionInfo.SIM 1 0]\n[#GetStepsPerRound.12800]\n"
                      "[#GetMaxAllowedSpeed.4273]\n");
    bench.table->StopRotation();
    bench.table->StopRotation();
    // Nine degrees a second at 12800 steps a turn gives the 320 seen in the speed reply below.
    bench.table->Rotate(9, 1.1f, true);
    bench.line->writes.clear();
    bench.delegate->events.clear();

    // Both jog replies must be swallowed, the start as well as the end. A reported start would put
    // a second "started" into the list checked below.
    bench.line->Reply("[#RotateSteps:1.Processing]\n[#RotateSteps:1.Canceled]\n");
    bench.line->Reply("[#SetTargetSpeed:320.Success]\n[#SetAcceleration:38400.Success]\n"
                      "[#RotateSteps:14080.Processing]\n");
    EXPECT_EQ(bench.delegate->events, std::vector<std::string>{"started"});
    // gtest evaluates the streamed message just when the check fails, and then there is a first
    // write, so front() is never called on an empty list.
    EXPECT_TRUE(bench.line->writes.empty()) << bench.line->writes.front();
    bench.line->Reply("[#RotateSteps:14080.Success]\n");
    EXPECT_EQ(bench.delegate->events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(bench.line->writes, std::vector<std::string>{"#SetEngineEnabled:0."});
}

// A turn stopped and the same turn sent again before the stop's answer has
// come: the answer ends the first, the second runs to its own end.
TEST(TurntableProtocolTest, ALateCancelOfTheSameTurnEndsOnlyThatTurn)
{
    Bench bench;
    bench.line->Reply("[#GetStepsPerRound.12800]\n");
    bench.Connect();
    // Finishes the jog first, so the 14080-step turn is the one motion whose replies are
    // outstanding.
    bench.line->Reply("[#RotateSteps:1.Processing]\n[#RotateSteps:1.Success]\n"
                      "[#RotateSteps:-1.Processing]\n[#RotateSteps:-1.Success]\n");
    bench.table->Rotate(36, 1.1f, true);
    bench.line->Reply("[#RotateSteps:14080.Processing]\n");
    bench.table->StopRotation();
    // Both turns have the same command and argument, so their replies look identical and can be
    // told apart just by their order.
    bench.table->Rotate(36, 1.1f, true);
    bench.line->writes.clear();
    bench.delegate->events.clear();

    // Uses up the end that belongs to the first turn: no finish is reported and the engine is not
    // switched off.
    bench.line->Reply("[#RotateSteps:14080.Canceled]\n");
    EXPECT_TRUE(bench.delegate->events.empty());
    bench.line->Reply("[#RotateSteps:14080.Processing]\n[#RotateSteps:14080.Success]\n");
    EXPECT_EQ(bench.delegate->events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(bench.line->writes, std::vector<std::string>{"#SetEngineEnabled:0."});

    // An end that never came (a reply lost on the line) does not hold up the
    // next turn of the same name: its start shows the lost one is over.
    bench.table->Rotate(36, 1.1f, true);
    bench.line->Reply("[#RotateSteps:14080.Processing]\n");
    // The first turn has started but never got an end, so two turns of the same name are now
    // outstanding.
    bench.table->Rotate(36, 1.1f, true);
    bench.delegate->events.clear();
    // If the success were credited to the lost turn, "finished" would be missing here.
    bench.line->Reply("[#RotateSteps:14080.Processing]\n[#RotateSteps:14080.Success]\n");
    EXPECT_EQ(bench.delegate->events, (std::vector<std::string>{"started", "finished"}));
}

TEST(TurntableProtocolTest, ErrorsAndDisconnection)
{
    Bench bench;
    bench.Connect();
    // A port error while connected runs the whole disconnection: the cancel command, closing the
    // line, then the "disconnected" event.
    bench.line->Error("Resource error");
    EXPECT_FALSE(bench.table->IsConnected());
    EXPECT_EQ(bench.line->writes, std::vector<std::string>{"#CancelRotation."});
    EXPECT_EQ(bench.line->disconnects, 1);
    EXPECT_EQ(bench.delegate->events.back(), "disconnected");

    bench.line->writes.clear();
    // A second disconnection does nothing, so the line is closed once.
    bench.table->Disconnect();
    EXPECT_TRUE(bench.line->writes.empty());
    EXPECT_EQ(bench.line->disconnects, 1);
}

TEST(TurntableProtocolTest, RepliesStillApplyWithTheDelegateGone)
{
    Bench bench;
    // Drops the test's own reference before any reply arrives; the limits and the connection must
    // not depend on somebody listening.
    bench.delegate.reset();
    bench.line->Reply("[#GetStepsPerRound.6400]\n[#GetVersionInfo.SIM 1 0]\n");
    EXPECT_TRUE(bench.table->IsConnected());
    EXPECT_FLOAT_EQ(bench.table->GetTurnTimeLimits().minSeconds, 6400.0f / 4273.0f);
}

TEST(TurntableProtocolTest, ABufferReachingTheBoundIsEmptied)
{
    TurntableReplyParser parser;
    // Text without a line feed is kept whole, since a reply could still be completed by the next
    // chunk.
    EXPECT_TRUE(parser.ParseReplies(std::string(999990, 'x')).empty());
    EXPECT_EQ(parser.PendingText().size(), 999990u);
    // These 22 characters bring the buffer to 1000012, past the bound. The reply is dropped with
    // the rest although it is complete.
    EXPECT_TRUE(parser.ParseReplies("[#GetStepsPerRound.1]\n").empty());
    EXPECT_TRUE(parser.PendingText().empty());
    // The parser works on after being emptied. The part after the colon becomes the argument, and
    // the value may hold spaces and an equals sign.
    const auto replies = parser.ParseReplies("[#GetStepsPerRound:7.1 =a]\n");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].command, "GetStepsPerRound");
    EXPECT_EQ(replies[0].argument, "7");
    EXPECT_EQ(replies[0].value, "1 =a");
}

TEST(TurntableProtocolTest, DestructionCancelsAConnectedTurntable)
{
    Bench bench;
    bench.Connect();
    // Destroying a connected turntable cancels whatever motion is running and closes the line
    // once. The recorder is shared, so it can still be read afterwards.
    bench.table.reset();
    EXPECT_EQ(bench.line->writes, std::vector<std::string>{"#CancelRotation."});
    EXPECT_EQ(bench.line->disconnects, 1);
}

// The replies a parser finds in text, chunk after chunk, as
// "command|argument|value" entries.
std::vector<std::string> Found(TurntableReplyParser& parser, const std::vector<std::string>& chunks)
{
    // The parser is passed by reference and keeps its pending text, so a second call continues
    // where the first one stopped.
    std::vector<std::string> found;
    for (const auto& chunk : chunks)
        for (const auto& reply : parser.ParseReplies(chunk))
            found.push_back(reply.command + "|" + reply.argument + "|" + reply.value);
    return found;
}

TEST(TurntableReplyGrammar, MatchesWhatTheReplyPatternMatches)
{
    // A dash alone passes as an argument, but without a colon "A-2" is all command. White space is
    // allowed in a value, and a stray "[#" is skipped in favour of the next one that fits. The
    // rows with no result lack a command, a value or a bracket, have a second colon, or hold
    // characters that are not accepted, such as a dash or a dot in the value.
    const struct {
        const char* text;
        std::vector<std::string> replies;
    } cases[] = {
        {"[#GetStepsPerRound.6400]\n", {"GetStepsPerRound||6400"}},
        {"[#RotateSteps:-1.Success]\n", {"RotateSteps|-1|Success"}},
        {"[#A:-.x]\n[#A-2.y]\n[#A1.z]\n", {"A|-|x", "A-2||y", "A1||z"}},
        {"[#V.a_b =\t\v\f\r]\n", {"V||a_b =\t\v\f\r"}},
        {"[[#A.x]]\n[#[#B.y]\n", {"A||x", "B||y"}},
        {"[#.x]\n[#A.]\n[#A:1:2.x]\n[#A.x\n", {}},
        {"[#A.x-y]\n[#A.x.y]\n[# A.x]\n[#A.\xc3\xa9]\n#A.x]\n", {}},
    };
    for (const auto& c : cases) {
        // A fresh parser for each row keeps text left over from an unfinished reply out of the
        // next one.
        TurntableReplyParser parser;
        EXPECT_EQ(Found(parser, {c.text}), c.replies) << c.text;
    }
}

TEST(TurntableReplyGrammar, SplittingTheTextAnywhereFindsTheSameReplies)
{
    // The first reply's value holds a line feed, so it spans two lines.
    const std::string text = "echo #l.[#GetVersionInfo.V\n2 1]\r\n[#RotateSteps:-1.Success]\n"
                             "[#[#GetStepsPerRound:7.1 =a]\n[#Open.";
    TurntableReplyParser whole;
    const std::vector<std::string> expected = Found(whole, {text});
    ASSERT_EQ(expected, (std::vector<std::string>{"GetVersionInfo||V\n2 1", "RotateSteps|-1|Success",
                                                  "GetStepsPerRound|7|1 =a"}));
    // Runs from 0 to the full length, so the first or the second chunk can also be empty. The cuts
    // fall inside brackets, names and the "\r\n" pair as well.
    for (size_t at = 0; at <= text.size(); ++at) {
        TurntableReplyParser parser;
        EXPECT_EQ(Found(parser, {text.substr(0, at), text.substr(at)}), expected) << "split at " << at;
        // The unfinished reply must stay buffered wherever the cut was, while everything before it
        // has been used up.
        EXPECT_EQ(parser.PendingText(), "[#Open.") << "split at " << at;
    }
}

TEST(TurntableReplyGrammar, LongLinesCostNoStack)
{
    // One open reply whose value runs for half a megabyte, closed later.
    TurntableReplyParser parser;
    const std::string value(500000, 'a');
    // A line feed has arrived but the bracket is still open, so the text must be kept rather than
    // dropped with its line.
    EXPECT_TRUE(Found(parser, {"[#GetVersionInfo." + value + "\n"}).empty());
    // The line feed from the first chunk becomes part of the value.
    EXPECT_EQ(Found(parser, {"]\n"}), std::vector<std::string>{"GetVersionInfo||" + value + "\n"});

    // A megabyte of noise without a line feed, in reads of 64 KB: the bound
    // empties the buffer and the reply after the noise still arrives.
    std::string noise = "[#GetStepsPerRound.";
    noise.resize(std::size_t(1) << 20, 'n');
    std::vector<std::string> chunks;
    // Fifteen reads make 983040 characters, which the buffer still holds; the sixteenth brings it
    // to 1048576 and empties it. What follows starts with a line feed and then a whole reply.
    for (std::size_t at = 0; at < noise.size(); at += 65536)
        chunks.push_back(noise.substr(at, 65536));
    chunks.push_back("\n[#GetMaxAllowedSpeed.3200]\n");
    EXPECT_EQ(Found(parser, chunks), std::vector<std::string>{"GetMaxAllowedSpeed||3200"});
    EXPECT_TRUE(parser.PendingText().empty());
}

} // namespace
