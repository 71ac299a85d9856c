// The one source of a library precompiled-header holder: the holder exists
// for the header the libraries share, and a library needs a source to be made.
int velmoraLibraryPchHolder() { return 0; }
