/*
 * Maps a wizard screen's id to the id its next step opens; the table holds no state, and only id
 * 25 depends on a choice, asked from the provider at each call.
 */
#include "viewmodes/core/NextViewMode.h"

int NextViewModeIdOf(int viewId, const ChosenScanTypeProvider& chosenScanType)
{
    switch (viewId) {
    case 19: return 2;
    case 20: case 21: case 22:
        return 1;
    case 23: return 4;
    case 24: return 5;
    case 25: {
        // The tutorial page of the chosen scan kind follows the chooser.
        int type = chosenScanType ? chosenScanType() : 0;
        switch (type) {
        case 1: return 20;
        case 2: return 21;
        case 3: return 22;
        default: return 0;
        }
    }
    case 26: return 6;
    case 27: return 2;
    default:
        return 0;
    }
}
