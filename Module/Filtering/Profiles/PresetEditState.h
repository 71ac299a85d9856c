#pragma once

#include <QString>

// What the editors' preset edit state needs of the main window's preset
// bar, which sits above this library.
class IPresetBar
{
public:
    virtual ~IPresetBar() = default;
    // Shows the preset ("Default" for the default one); false when the
    // bar has no such row.
    virtual bool SelectProfile(const QString& name) = 0;
};

// The flags CommitEdits answers, in this order.
struct CommittedEdits
{
    bool transformSaved = false;
    bool strokesCommitted = false;
    bool colorsCommitted = false;
};

// The preset an open editor started with and the one last applied in it,
// so that leaving the editor can keep the edits or give back the start.
// One process-wide pair; GUI thread only.
class PresetEditState
{
public:
    static PresetEditState& Instance();

    // Both names := the current preset; presets only preview from now on.
    void Begin();
    void End();
    void NoteProfileChange();
    // Another preset was chosen since Begin (case-sensitive).
    bool ProfileChanged() const { return m_current != m_atEntry; }
    // Commits the engine's pending colours and strokes, and saves the
    // transform when it changed or forceTransform is above 0.
    CommittedEdits CommitEdits(int forceTransform);
    // The engine and the current preset back to what they were at Begin;
    // the bar (may be null) shows that preset again.
    void DiscardAndRestore(IPresetBar* bar);

    const QString& Current() const { return m_current; }
    const QString& AtEntry() const { return m_atEntry; }

private:
    PresetEditState() = default;

    QString m_current;
    QString m_atEntry;
};

// Asks whether to keep the edits on leaving an editor: when the editor goes
// back to the show mode it came from (12, 34) yes 0x4000 keeps, no 0x10000
// discards, cancel 0x400000 stays; otherwise yes answers 0x10000 (discard
// and leave), no 0x100000 (stay). The screen knows where it goes back to.
int AskLeaveEditorQuestion(bool leavingForShowMode);
