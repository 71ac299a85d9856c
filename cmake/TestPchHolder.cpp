// The one source of a precompiled-header holder: the holder exists for the
// header the test programs share, and a library needs a source to be made.
int velmoraTestPchHolder() { return 0; }
