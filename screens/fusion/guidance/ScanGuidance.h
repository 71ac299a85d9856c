#pragma once

#include "screens/fusion/guidance/ProgressBarLayout.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fusionguidance {

struct Rgba
{
    int r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline Rgba White() { return {255, 255, 255, 255}; }
inline Rgba Red() { return {255, 0, 0, 255}; }

// A text for the overlay over the 3D view, still untranslated. An empty text
// hides the overlay.
struct Hint
{
    QString text;
    Rgba colour;
    bool boxed = false;
};

// True when a text should hide the overlay rather than draw an empty box.
bool IsBlankText(const QString& text);
// The box behind an overlay text: always when asked, otherwise everywhere but
// over the fusion views (render modes 8 and 9).
bool HintBoxed(int renderMode, bool boxedAsked);
// "%1 mm/%2 inch" for the diameter slider's millimetres.
QString DiameterLabel(int millimetres);
// The detector's radius in metres for the diameter slider's millimetres.
inline float DiameterToRadius(int millimetres) { return float(millimetres) / 2.0f / 1000.0f; }

// The face processor's status bits.
enum FaceStatus { kFaceFound = 1, kFaceCentred = 2, kFaceAtDistance = 4 };

// One countdown tick of a hand-held scan, as the face gate sees it.
struct FaceGateStep
{
    QString text;             // empty: nothing new to show
    bool restartCountdown = false; // countdown back to the preset's value + 1
    bool countdownGoesOn = false;  // the face frame turns green, the tick counts down
};
// Moves `holdReached` along: the face must be found, centred and at distance
// once ("Hold still...") before a later tick lets the countdown run.
FaceGateStep FaceGate(bool& holdReached, int status);

// The text of a hand-held scan's distance state (boxed); no text for an
// unknown state.
bool DistanceHint(int distanceState, bool holding, Hint& hint);
// The hand-held scan ends itself once the grabber waits to finish and every
// planned shot is there.
inline bool IsAutomaticEnd(bool finishPending, int grabbedShots, int sectorShots, int headShots)
{
    return finishPending && grabbedShots == sectorShots + headShots;
}

// Inputs of one run-timer tick of a turntable scan.
struct TurntableTick
{
    double rotationRadians = 0; // the tracker's signed rotation
    bool manual = false;        // hand-turned with the calibrated external camera
    float grabTextureByAngle = 0;
    int maxSpeed = 0;           // percent per check
    int grabbedShots = 0;       // the fusion's grabbed-shot count
    bool sectorShotDone = false; // the fusion's flags as they stand
    bool endReached = false;
};

// What the screen does with one tick.
struct TurntableActions
{
    QString cornerText;
    bool hasHint = false;
    Hint hint;
    bool showBar = false;
    struct Draw
    {
        int percent = 0;
        bool mark = false;
    };
    std::vector<Draw> draws;
    bool removeLastShot = false; // and one grabbed manual shot less
    // The fusion's flags to write: -1 leaves a flag, 0 clears, 1 sets.
    int barMovingFlag = -1;
    int sectorShotDoneFlag = -1;
    QStringList log;
    bool manualFallback = false; // manual asked with sectors too narrow to guide
};

// Guidance of a turntable scan, tick by tick (33 ms). Keeps the run's
// counters; the screen clears it at each start and reset.
class TurntableGuidance
{
public:
    static constexpr int kTickMs = 33;

    void Clear();
    TurntableActions Tick(const TurntableTick& in);

    // Sector a percent belongs to for a sector width m (percent of a turn);
    // a value on a border belongs to the lower sector.
    static int TargetSector(int percent, int width);

    float MaxAngle() const { return m_maxAngle; }
    int LastPercent() const { return m_lastPercent; }
    int SectorIndex() const { return m_sectorIndex; }
    int LastShotCount() const { return m_lastShotCount; }
    bool IsBarMoving() const { return m_barMoving; }
    void SetBarMoving(bool on) { m_barMoving = on; }
    const std::vector<int>& MarkedSectors() const { return m_marked; }
    // Adds the sector a marking draw lands in (the bar's own rule).
    void Mark(int percent, int sectorCount);
    void ClearMarks() { m_marked.clear(); }

private:
    void TickAutomatic(int percent, const TurntableTick& in, TurntableActions& out);
    void TickManual(double angle, const TurntableTick& in, TurntableActions& out);

    float m_maxAngle = 0;
    int m_msCounter = 0;
    int m_lastPercent = 0;
    int m_sectorIndex = -1;
    int m_lastShotCount = 0;
    bool m_barMoving = false;
    bool m_fallbackLogged = false;
    std::vector<int> m_marked;
};

} // namespace fusionguidance
