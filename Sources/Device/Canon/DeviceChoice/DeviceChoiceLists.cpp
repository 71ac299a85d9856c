/*
 * Keeps a snapshot of the colour and depth candidates and writes the chosen identifier to the
 * shared PreferredDeviceIds instance. Refresh has to come first: the lists start empty, and until
 * it runs PreselectFirst changes nothing and the Set methods store an empty identifier.
 */
#include "Sources/Device/Canon/DeviceChoice/DeviceChoiceLists.h"

#include "Sources/Device/Canon/PreferredDeviceIds.h"
#include "Sources/Device/RecDeviceManager.h"

namespace {

std::string MatchingIdentifier(const DeviceCandidateList& candidates, const QString& itemText)
{
    // The first match wins: if A1 and B2 are both shown as "Model X", that text gives A1, and B2
    // can be reached only by its identifier.
    for (const DeviceCandidate& candidate : candidates) {
        if (DeviceChoiceLists::ShownText(candidate) == itemText)
            return candidate.first;
    }
    return std::string();
}

std::string CandidateIdentifier(const DeviceCandidateList& candidates, const std::string& identifier)
{
    for (const DeviceCandidate& candidate : candidates) {
        if (candidate.first == identifier)
            return identifier;
    }
    // The check is against the last Refresh, so an identifier missing from that list clears the
    // preference.
    return std::string();
}

} // namespace

QString DeviceChoiceLists::ShownText(const DeviceCandidate& candidate)
{
    return QString::fromStdString(candidate.second.empty() ? candidate.first : candidate.second);
}

void DeviceChoiceLists::Refresh()
{
    RecDeviceManager& registry = RecDeviceManager::Instance();
    m_color = registry.GetColorCandidates();
    m_depth = registry.GetDepthCandidates();
}

void DeviceChoiceLists::PreselectFirst()
{
    PreferredDeviceIds& preferred = PreferredDeviceIds::Instance();
    // An identifier already set is kept even if it is not among the candidates. Colour and depth
    // are decided separately, so one may be filled while the other stays.
    if (preferred.GetPreferredColorId().empty() && !m_color.empty())
        preferred.SetPreferredColorId(m_color.front().first);
    if (preferred.GetPreferredDepthId().empty() && !m_depth.empty())
        preferred.SetPreferredDepthId(m_depth.front().first);
}

void DeviceChoiceLists::SetColorFromItem(const QString& itemText)
{
    PreferredDeviceIds::Instance().SetPreferredColorId(MatchingIdentifier(m_color, itemText));
}

void DeviceChoiceLists::SetDepthFromItem(const QString& itemText)
{
    PreferredDeviceIds::Instance().SetPreferredDepthId(MatchingIdentifier(m_depth, itemText));
}

void DeviceChoiceLists::SetColorFromIdentifier(const std::string& identifier)
{
    PreferredDeviceIds::Instance().SetPreferredColorId(CandidateIdentifier(m_color, identifier));
}

void DeviceChoiceLists::SetDepthFromIdentifier(const std::string& identifier)
{
    PreferredDeviceIds::Instance().SetPreferredDepthId(CandidateIdentifier(m_depth, identifier));
}
