#pragma once

// Everything the export, upload, batch and AR code reads of the engine to
// build a processing profile and run the pipeline over its photos.
#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Module/Filtering/View3DHelpers/EngineImageArrays.h"
#include "Module/Filtering/View3DHelpers/ParamsAggregator.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
