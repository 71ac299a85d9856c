#include "render/systemparts/ScreenshotComposition.h"

#include "Sources/Utils/SettingsStore/SettingsNode.h"

#include <algorithm>
#include <utility>

namespace {

const QString kPartPrefix = QStringLiteral("ScreenShotPart");

// The index of a part node's name, -1 for any other name. Only the plain
// decimal form counts ("ScreenShotPart01" is not part 1).
qint64 PartIndex(const QString& name)
{
    if (!name.startsWith(kPartPrefix))
        return -1;
    const QString digits = name.mid(kPartPrefix.size());
    bool ok = false;
    const qint64 index = digits.toLongLong(&ok);
    return ok && index >= 0 && QString::number(index) == digits ? index : -1;
}

ScreenshotPart ReadPart(const SettingsNode& node)
{
    ScreenshotPart part;
    part.solid = node.Child(QStringLiteral("Solid")).GetBool();
    part.textured = node.Child(QStringLiteral("Textured")).GetBool();
    part.wireframe = node.Child(QStringLiteral("Wireframe")).GetBool();
    part.lighted = node.Child(QStringLiteral("Lighted")).GetBool();
    part.resolutionX = node.Child(QStringLiteral("ResX")).GetInt();
    part.resolutionY = node.Child(QStringLiteral("ResY")).GetInt();
    part.regionX = node.Child(QStringLiteral("RegionX")).GetInt();
    part.regionY = node.Child(QStringLiteral("RegionY")).GetInt();
    part.regionWidth = node.Child(QStringLiteral("RegionWidth")).GetInt();
    part.regionHeight = node.Child(QStringLiteral("RegionHeight")).GetInt();
    return part;
}

} // namespace

std::unique_ptr<ScreenshotComposition> ScreenshotComposition::FromSettings(const SettingsNode& node)
{
    auto composition = std::make_unique<ScreenshotComposition>();
    composition->m_name = node.Name();
    composition->m_background = node.GetString();
    const int count = node.Child(QStringLiteral("PartCount")).GetInt();
    const SettingsNode& parts = node.Child(QStringLiteral("Parts"));
    // The part nodes that exist, taken in index order: the same parts as
    // asking for every index below the count, without walking a count of
    // millions.
    std::vector<std::pair<qint64, const SettingsNode*>> found;
    for (quint64 i = 0; i < parts.ChildCount(); ++i) {
        const SettingsNode& child = parts.ChildAt(i);
        const qint64 index = PartIndex(child.Name());
        if (index >= 0 && index < count)
            found.emplace_back(index, &child);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    qint64 previous = -1;
    for (const auto& entry : found) {
        // A name met twice answers with its first node, as a lookup would.
        if (entry.first == previous)
            continue;
        previous = entry.first;
        composition->m_parts.push_back(std::make_unique<ScreenshotPart>(ReadPart(*entry.second)));
    }
    return composition;
}
