/*
 * Keeps the single shared TurntableCutData, built on the first Instance call.
 */
#include "screens/turntablecut/cutdata/TurntableCutData.h"

TurntableCutData& TurntableCutData::Instance()
{
    static TurntableCutData data;
    return data;
}
