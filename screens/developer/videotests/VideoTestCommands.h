#pragma once

class QWidget;
class VexaDeveloper;

// "sliceallframes", "testfastdecoder" and "generateclip". The first two ask
// for their files unless the command line names them (video first, then the
// output folder).
void RegisterVideoTestCommands(VexaDeveloper& console, QWidget* owner);
