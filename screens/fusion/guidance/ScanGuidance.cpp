/*
 * Decides what a scan screen tells the user, from face status, distance state or turntable
 * rotation. The turntable part keeps state between ticks: Tick updates the largest angle reached,
 * then hands over to the automatic path, which checks speed, or the manual path, which steers the
 * user from sector to sector during the second turn. Nothing is drawn or written to the fusion
 * here; the caller carries out the returned actions. Clear must run before a new scan, or old
 * angles, counts and marks carry over.
 */
#include "screens/fusion/guidance/ScanGuidance.h"

#include <algorithm>
#include <cmath>

namespace fusionguidance {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCheckMs = 400;
constexpr int kStandStillMs = 2000;

int ClampPercent(int value)
{
    return std::max(0, std::min(100, value));
}

QString PercentText(int percent)
{
    return QStringLiteral("%1 %\t").arg(percent);
}

Hint RedHint(const QString& text)
{
    return {text, Red(), false};
}

} // namespace

bool IsBlankText(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool HintBoxed(int renderMode, bool boxedAsked)
{
    return boxedAsked || (renderMode != 8 && renderMode != 9);
}

QString DiameterLabel(int millimetres)
{
    // The cast cuts to two decimals instead of rounding: 100 mm is 3.937 inches and shows as 3.93.
    const double inches = double(int(double(millimetres) / 25.4 * 100.0)) / 100.0;
    return QStringLiteral("%1 mm/%2 inch").arg(millimetres).arg(QString::number(inches, 'f', 2));
}

FaceGateStep FaceGate(bool& holdReached, int status)
{
    const bool found = status & kFaceFound;
    const bool centred = status & kFaceCentred;
    const bool atDistance = status & kFaceAtDistance;
    FaceGateStep step;
    // Once the hold is reached, a tick with all three conditions met lets the countdown run.
    // Losing one only drops the hold and returns an empty text; the matching instruction follows
    // on the next tick.
    if (holdReached) {
        if (found && centred && atDistance)
            step.countdownGoesOn = true;
        else
            holdReached = false;
        return step;
    }
    if (!found) {
        step.text = QStringLiteral("Searching face...");
    } else if (!centred) {
        step.text = QStringLiteral("Face found.Put it in center...");
    } else if (!atDistance) {
        step.text = QStringLiteral("Adjust distance to face...");
    } else {
        step.text = QStringLiteral("Hold still...");
        step.restartCountdown = true;
        holdReached = true;
    }
    return step;
}

bool DistanceHint(int distanceState, bool holding, Hint& hint)
{
    switch (distanceState) {
    case 0:
        hint = {holding ? QStringLiteral("HOLD!") : QStringLiteral("Move along"), White(), true};
        return true;
    case 1:
        hint = {QStringLiteral("You are too near to model. Step back!"), Red(), true};
        return true;
    case 2:
        hint = {QStringLiteral("You are too far from model!"), Red(), true};
        return true;
    case 3:
        hint = {QStringLiteral("Your model is out of center"), Red(), true};
        return true;
    default:
        return false;
    }
}

void TurntableGuidance::Clear()
{
    m_maxAngle = 0;
    m_msCounter = 0;
    m_lastPercent = 0;
    m_sectorIndex = -1;
    m_lastShotCount = 0;
    m_fallbackLogged = false;
    m_marked.clear();
}

int TurntableGuidance::TargetSector(int percent, int width)
{
    if (width <= 0)
        return -1;
    // With a width of 10, 25 gives sector 2, while the border value 20 gives 2 - 1 = 1. Zero
    // percent gives -1, which is no sector.
    return percent % width != 0 ? percent / width : percent / width - 1;
}

void TurntableGuidance::Mark(int percent, int sectorCount)
{
    // The view size can be zero because SectorOfPercent uses only the sector count.
    const int sector = ProgressBarLayout(0, 0, sectorCount).SectorOfPercent(percent);
    if (sector >= 0 && std::find(m_marked.begin(), m_marked.end(), sector) == m_marked.end())
        m_marked.push_back(sector);
}

TurntableActions TurntableGuidance::Tick(const TurntableTick& in)
{
    TurntableActions out;
    // The sign is dropped so that either direction of rotation counts, and the maximum keeps the
    // shown percent from falling when the table swings back.
    const double angle = std::fabs(in.rotationRadians * 180.0 / kPi);
    if (angle > m_maxAngle)
        m_maxAngle = float(angle);
    const int maxPercent = ClampPercent(int(m_maxAngle / 360.0f * 100.0f));
    // Whole percents only: 45 degrees is 12.5 percent and becomes 12, and an angle well under 3.6
    // becomes 0.
    const int width = int(in.grabTextureByAngle / 360.0f * 100.0f);
    if (in.manual && width <= 0) {
        // Sectors narrower than one percent cannot be guided by hand; the
        // turn is then watched as on a motor-driven turntable.
        out.manualFallback = true;
        if (!m_fallbackLogged) {
            out.log << QStringLiteral("Manual turntable guidance needs GrabTextureByAngle of 3.6 or more; guiding as automatic");
            m_fallbackLogged = true;
        }
    }
    if (in.manual && width > 0)
        TickManual(angle, in, out);
    else
        TickAutomatic(maxPercent, in, out);
    return out;
}

void TurntableGuidance::TickAutomatic(int percent, const TurntableTick& in, TurntableActions& out)
{
    out.cornerText = PercentText(percent);
    // Speed is judged over a window, not per tick: 12 ticks make 396 ms and return early, the 13th
    // makes 429 and runs the check. With maxSpeed 5, going from 10 to 16 percent in one window is
    // too fast. A slower window sends an empty hint, which takes an earlier warning off the
    // screen.
    m_msCounter += kTickMs;
    if (m_msCounter <= kCheckMs)
        return;
    out.hasHint = true;
    out.hint = RedHint(percent - m_lastPercent > in.maxSpeed ? QStringLiteral("TOO FAST!") : QString());
    m_msCounter = 0;
    m_lastPercent = percent;
}

void TurntableGuidance::TickManual(double angle, const TurntableTick& in, TurntableActions& out)
{
    // Progress into the second turn, rounded: 378 degrees gives 5. The first turn comes out
    // negative and is clamped to 0, so guidance starts only at about 361.8 degrees.
    const int over = ClampPercent(int((angle - 360.0) / 360.0 * 100.0 + 0.5));
    out.cornerText = PercentText(ClampPercent(int(m_maxAngle / 360.0f * 100.0f)));
    const int width = int(in.grabTextureByAngle / 360.0f * 100.0f);
    const int sectors = SectorCount(in.grabTextureByAngle);
    if (over == 0)
        return;
    out.showBar = true;
    // After more than two seconds on the same percent, the sector under the bar becomes the one a
    // shot is accepted for. This runs before the movement test below, so a tick that moves again
    // sets the flag back to 1.
    if (m_msCounter > kStandStillMs) {
        m_msCounter = 0;
        m_barMoving = false;
        out.barMovingFlag = 0;
        m_sectorIndex = TargetSector(over, width);
    }
    if (over != m_lastPercent) {
        m_msCounter = 0;
        m_barMoving = true;
        out.barMovingFlag = 1;
    } else {
        m_msCounter += kTickMs;
    }
    out.draws.push_back({over, false});
    bool sectorShotDone = in.sectorShotDone;
    // m_lastPercent still holds the previous tick's value here; it must not be updated before this
    // comparison.
    if (m_barMoving && over != m_lastPercent) {
        const int target = TargetSector(over, width);
        if (std::find(m_marked.begin(), m_marked.end(), target) != m_marked.end()) {
            out.hasHint = true;
            out.hint = RedHint(QStringLiteral("MOVE ON"));
            out.sectorShotDoneFlag = 1;
            sectorShotDone = true;
        } else {
            out.hasHint = true;
            out.hint = RedHint(QStringLiteral("HOLD ON"));
            if (sectorShotDone) {
                out.log << QStringLiteral("Stop rotation!");
                out.barMovingFlag = 1;
                out.sectorShotDoneFlag = 0;
                sectorShotDone = false;
            }
        }
    }
    int shots = in.grabbedShots;
    // A changed count means a shot was taken or removed since the last tick. It is kept only if
    // the bar is in the sector where it last came to rest and the signed angle lies inside the
    // second turn, in either direction.
    if (shots != m_lastShotCount) {
        const double a = in.rotationRadians * 180.0 / kPi;
        const bool secondTurn = (a > 361 && a < 720) || (a < -361 && a > -720);
        if (m_sectorIndex == TargetSector(over, width) && secondTurn) {
            Mark(over, sectors);
            out.draws.push_back({over, true});
            out.sectorShotDoneFlag = 1;
            out.log << QStringLiteral("Start rotation!");
            out.hasHint = true;
            out.hint = RedHint(QStringLiteral("MOVE ON"));
        } else {
            // The shot came while the bar moved or outside the second turn;
            // removing it lowers the fusion's count, which is what the next
            // tick compares against.
            out.removeLastShot = true;
            shots -= 1;
        }
        // Stores the count as lowered by a removal: if 4 shots become 5 and the new one is
        // rejected, 4 is kept, so the fusion's reduced count is not taken for another change.
        m_lastShotCount = shots;
    }
    m_lastPercent = over;
    // Comes last so that, with one shot for each sector, this hint replaces any MOVE ON or HOLD ON
    // set earlier in the tick.
    if (shots == sectors && !in.endReached) {
        out.hasHint = true;
        out.hint = RedHint(QStringLiteral("Move bar till the end!"));
    }
}

} // namespace fusionguidance
