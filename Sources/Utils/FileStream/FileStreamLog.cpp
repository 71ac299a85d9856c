/*
 * Fills placeholders in stream messages and hands them to LogHub; errors are translated and
 * prefixed, ordinary lines are not.
 */
#include "Sources/Utils/FileStream/FileStreamLog.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

namespace {

// Only "%d" and "%s" are filled, so no text can ask for a missing argument.
QString Fill(const QString& text, const QStringList& args)
{
    // One pass over the text: an argument that itself contains "%s" is not filled again,
    // placeholders without an argument stay as written, and surplus arguments are ignored.
    QString out;
    int next = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size()
            && (text[i + 1] == QLatin1Char('d') || text[i + 1] == QLatin1Char('s')) && next < args.size()) {
            out += args[next++];
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

void LogFileStreamError(const char* message, const QStringList& args)
{
    const QString prefix = TranslatorError::Tr(QStringLiteral("ERROR"));
    // Translation comes before filling, so the lookup uses the fixed message text.
    LogHub::Log(prefix + QStringLiteral(": ") + Fill(TranslatorError::Tr(QString::fromUtf8(message)), args), true);
}

void LogFileStreamLine(const char* message, const QStringList& args)
{
    LogHub::Log(Fill(QString::fromUtf8(message), args), false);
}
