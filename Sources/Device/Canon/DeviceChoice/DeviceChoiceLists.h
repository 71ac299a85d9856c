#pragma once

#include "Sources/Device/DeviceCreators.h"

#include <QString>

#include <string>

// The device chooser's candidate lists: (identifier, model name) of the
// colour and depth devices the registry's creators know, and the way a
// chosen list entry becomes the preferred identifier.
class DeviceChoiceLists
{
public:
    // Takes both lists from the registry.
    void Refresh();
    // Fills an empty preferred identifier with the first candidate's.
    void PreselectFirst();
    // The preferred colour (depth) identifier becomes that of the first
    // candidate shown as itemText (its model name, or its identifier when
    // the model name is empty); empty when none matches.
    void SetColorFromItem(const QString& itemText);
    void SetDepthFromItem(const QString& itemText);
    // The preferred colour (depth) identifier becomes identifier when it is
    // one of the colour (depth) candidates, else empty. Lists that show two
    // devices of one model under the same text choose by identifier.
    void SetColorFromIdentifier(const std::string& identifier);
    void SetDepthFromIdentifier(const std::string& identifier);

    // What a list shows for a candidate.
    static QString ShownText(const DeviceCandidate& candidate);

    const DeviceCandidateList& ColorCandidates() const { return m_color; }
    const DeviceCandidateList& DepthCandidates() const { return m_depth; }
    const std::string& EmptyText() const { return m_empty; }

private:
    DeviceCandidateList m_color;
    DeviceCandidateList m_depth;
    const std::string m_empty;
};
