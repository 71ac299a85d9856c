#include "Sources/Utils/CrashReporter/CrashNote.h"

#include <cerrno>
#include <csignal>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace vcrash {

namespace {

constexpr int kMaxFrames = 128;
// An exception's own text is outside input: bounded and kept on one line.
constexpr size_t kMaxExceptionText = 512;
constexpr int kMaxNameAttempts = 20;

void AppendDate(SignalSafeText& text, const UtcTime& time, const char* dateSeparator, const char* middle,
                const char* timeSeparator)
{
    text.AppendDecimal(static_cast<unsigned long long>(time.year), 4)
        .Append(dateSeparator).AppendDecimal(unsigned(time.month), 2)
        .Append(dateSeparator).AppendDecimal(unsigned(time.day), 2)
        .Append(middle).AppendDecimal(unsigned(time.hour), 2)
        .Append(timeSeparator).AppendDecimal(unsigned(time.minute), 2)
        .Append(timeSeparator).AppendDecimal(unsigned(time.second), 2);
}

// Creates the note file; path receives its name.
int CreateNoteFile(const CrashNoteTarget& target, const CrashFacts& facts, SignalSafeText& path)
{
    const UtcTime time = UtcFromUnixSeconds(facts.unixSeconds);
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        path.Clear();
        path.Append(target.folder).Append("/crash-");
        AppendDate(path, time, "", "-", "");
        path.Append("-").AppendSigned(facts.processId);
        if (attempt > 1)
            path.Append("-").AppendDecimal(unsigned(attempt));
        path.Append(".txt");
        // Owner-only: a backtrace and paths are nobody else's business. No
        // link is followed, so a planted link cannot redirect the note.
        const int descriptor =
            ::open(path.Data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (descriptor >= 0)
            return descriptor;
        if (errno != EEXIST && errno != EINTR)
            return -1;
    }
    return -1;
}

void WriteHeader(int descriptor, const CrashNoteTarget& target, const CrashFacts& facts)
{
    SignalSafeText text;
    text.Append("Velmora crash note\n")
        .Append("Program: Velmora\n")
        .Append("Version: ").Append(target.version).Append("\n")
        .Append("Build: ").Append(target.build).Append("\n")
        .Append("Signal: ").AppendSigned(facts.signal).Append(" ").Append(SignalName(facts.signal))
        .Append(" (code ").AppendSigned(facts.code);
    if (facts.hasAddress)
        text.Append(", address 0x").AppendHex(facts.address);
    text.Append(")\n");
    text.WriteTo(descriptor);

    if (facts.exceptionType) {
        text.Clear();
        text.Append("Cause: uncaught exception of type ").AppendPrintable(facts.exceptionType, kMaxExceptionText);
        if (facts.exceptionText)
            text.Append(": ").AppendPrintable(facts.exceptionText, kMaxExceptionText);
        text.Append("\n");
        text.WriteTo(descriptor);
    }

    text.Clear();
    text.Append("Thread: 0x").AppendHex(facts.threadId)
        .Append(" (kernel id ").AppendSigned(facts.kernelThreadId).Append(")\n")
        .Append("Process: ").AppendSigned(facts.processId).Append("\n")
        .Append("Time: ");
    AppendDate(text, UtcFromUnixSeconds(facts.unixSeconds), "-", " ", ":");
    text.Append(".").AppendDecimal(unsigned(facts.milliseconds), 3).Append(" UTC\n");
    text.WriteTo(descriptor);

    text.Clear();
    text.Append("Log file: ").Append(target.logFile).Append("\n");
    text.WriteTo(descriptor);
}

} // namespace

UtcTime UtcFromUnixSeconds(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a proleptic Gregorian date, counted in
    // 400-year eras that start on 0000-03-01 so the leap day ends a year.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    UtcTime time{};
    time.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    time.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    time.year = yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0);
    time.hour = int(rest / 3600);
    time.minute = int(rest / 60 % 60);
    time.second = int(rest % 60);
    return time;
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void PrepareBacktrace()
{
    void* frames[2];
    ::backtrace(frames, 2);
}

bool WriteCrashNote(const CrashNoteTarget& target, const CrashFacts& facts, bool withBacktrace,
                    SignalSafeText* pathOut)
{
    SignalSafeText path;
    const int descriptor = CreateNoteFile(target, facts, path);
    if (descriptor < 0)
        return false;
    if (pathOut) {
        pathOut->Clear();
        pathOut->Append(path.Data());
    }
    WriteHeader(descriptor, target, facts);
    if (withBacktrace) {
        WriteAll(descriptor, "Backtrace:\n", 11);
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        // Writes straight to the descriptor without allocating. (Sanitizer
        // builds intercept backtrace() with their own allocator; only the
        // test builds run that way.)
        ::backtrace_symbols_fd(frames, count, descriptor);
    }
    ::fsync(descriptor);
    ::close(descriptor);
    return true;
}

} // namespace vcrash
