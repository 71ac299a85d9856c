#pragma once

// The overall percentage (0..100) of a batch run while item `index` of
// `count` is at `stagePercent` of a stage of the given kind (0..11). Each
// kind owns a fixed span of one item's hundred percent. 0 for no items, an
// index past the last item or an unknown kind.
float BatchStageProgress(float stagePercent, int index, int count, int stageKind);
