/*
 * Turns the outcomes of account requests, failed background removals and mask imports into plain
 * English text. The functions keep no state and work only on their arguments. IsAccountAnswer
 * tells which formatter fits an account reply: FormatRemoveBGAccountInfo when it returns true,
 * FormatRemoveBGError otherwise.
 */
#include "screens/arfactory/debug/RemoveBGDebugTexts.h"

#include "screens/arfactory/masks/MaskImporter.h"

QString FormatRemoveBGAccountInfo(const RemoveBGAccountInfo& info)
{
    // Each arg() call fills the lowest-numbered marker still left, so the calls must follow the
    // order %1 to %5. Swapping two of them would put values under the wrong labels.
    return QStringLiteral("Subscription Balance: %1\nPay as you go Balance: %2\nTotal Balance: %3\nEnterprise: %4\n"
                          "Free API Calls: %5")
        .arg(info.subscription)
        .arg(info.payg)
        .arg(info.total)
        .arg(info.enterprise ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(info.freeCalls);
}

QString FormatRemoveBGError(const RemoveBGError& error)
{
    // Arguments are filled one by one so that a title holding "%2" stays
    // as it came.
    return QStringLiteral("Error code: %1\nError string: ").arg(error.code) + error.title + QLatin1Char('\n')
           + error.detail;
}

bool IsAccountAnswer(const AccountFetchResult& result)
{
    return result.status.IsOk() && result.error.code == 200;
}

QString FormatMaskImportError(int type, uint64_t index)
{
    // No particular image (the whole set failed) reads as -1.
    const QString at = index == MaskImporter::Result::kNoIndex ? QStringLiteral("-1") : QString::number(index);
    // A count mismatch concerns the whole set, so its text leaves the position out. kWrongSize
    // with index 4 gives "Invalid image size: 4", and with kNoIndex "Invalid image size: -1".
    switch (type) {
    case MaskImporter::Result::kCountMismatch:
        return QStringLiteral("Invalid images count");
    case MaskImporter::Result::kImageUnreadable:
        return QStringLiteral("Invalid image: ") + at;
    case MaskImporter::Result::kFrameUnreadable:
        return QStringLiteral("Invalid validation image: ") + at;
    case MaskImporter::Result::kWrongSize:
        return QStringLiteral("Invalid image size: ") + at;
    case MaskImporter::Result::kEmptyMask:
        return QStringLiteral("Mask has invalid boundary: ") + at;
    case MaskImporter::Result::kBoundaryRefused:
        return QStringLiteral("Can't add image to boundary calculator: ") + at;
    case MaskImporter::Result::kEmptyBoundary:
        return QStringLiteral("Invalid result boundary: ") + at;
    case MaskImporter::Result::kWriteFailed:
        return QStringLiteral("Can't write image to stream: ") + at;
    default:
        return QStringLiteral("Unknown error");
    }
}
