#pragma once

class QFrame;

// Registers the preset forms' pictures and those of the widget library they
// also name (the save icon); safe to call any number of times.
void InitProfileFormResources();

// The flat look every frame of the preset forms has: no frame, raised
// shadow, line width 0.
void MakeFlatFrame(QFrame* frame);
