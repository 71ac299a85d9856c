/*
 * Keeps the console's words in one constant array and finds the entry for a typed text by walking
 * it from the top, the first match winning. An entry names the family of commands its word belongs
 * to, so a lookup gives a caller what it needs to pass the word on. The array lives as long as the
 * program, so the returned pointers stay valid and must not be freed.
 */
#include "screens/developer/DeveloperCommandTable.h"

namespace {

using F = DeveloperFamily;

// A word marked true must be spelled in lower case here, because it is compared with lowered text:
// "FbTest" marked true could not match. Whole texts are compared, so "test" does not catch
// "testCV", and the order would matter only if two entries matched the same text.
const DeveloperCommandWord kWords[] = {
    {"testwriter", F::FileHashThread, true},
    {"fbtest", F::NetworkSocial, true},
    {"HashFileTest", F::FileHashThread, false},
    {"HashTest", F::FileHashThread, false},
    {"testCV", F::Image, false},
    {"sapquality", F::Image, false},
    {"saveuncompressedimages", F::Image, false},
    {"sliceallframes", F::Video, false},
    {"testfastdecoder", F::Video, false},
    {"runthread", F::FileHashThread, false},
    {"fcompare", F::Image, false},
    {"ShowViewMode", F::FusionScreenSession, false},
    {"play", F::Video, false},
    {"pause", F::Video, false},
    {"stop", F::Video, false},
    {"eyeinit", F::FusionScreenSession, false},
    {"eyesense", F::FusionScreenSession, false},
    {"eyetoggle", F::FusionScreenSession, false},
    {"eyefuse", F::FusionScreenSession, false},
    {"eyeexport", F::FusionScreenSession, false},
    {"importshots", F::FusionScreenSession, false},
    {"exportshots", F::FusionScreenSession, false},
    {"testmesh", F::MeshRemeshing, false},
    {"testgzip", F::FileHashThread, false},
    {"testlog", F::FileHashThread, false},
    {"testfile", F::FileHashThread, false},
    {"settingstest", F::SettingsStore, false},
    {"valuetest", F::SettingsStore, false},
    {"genbinary", F::SettingsStore, false},
    {"loadbinary", F::SettingsStore, false},
    {"testsetvar", F::SettingsStore, false},
    {"test", F::FusionScreenSession, false},
    {"returntomainmode", F::FusionScreenSession, false},
    {"networktest", F::NetworkSocial, false},
    {"sendtest1", F::NetworkSocial, false},
    {"sendtest2", F::NetworkSocial, false},
    {"changesproutstep", F::SettingsStore, false},
    {"pathtest", F::FileHashThread, false},
    {"jpegtest", F::Image, false},
    {"jpegtest2", F::Image, false},
    {"ts1", F::FusionScreenSession, false},
    {"ts2", F::FusionScreenSession, false},
    {"teststring", F::FileHashThread, false},
    {"getPointCloud", F::DepthCalibration, false},
    {"CDTransformationTest", F::DepthCalibration, false},
    {"CanonPointCloud", F::DepthCalibration, false},
    {"SolvePnPtest", F::DepthCalibration, false},
    {"printCharucoBoard", F::Image, false},
    {"runinfinitefusion", F::FusionScreenSession, false},
    {"stopinfinitefusion", F::FusionScreenSession, false},
    {"Delaunay", F::MeshRemeshing, false},
    {"Fuhrmann", F::MeshRemeshing, false},
    {"FuhrmannStress", F::MeshRemeshing, false},
    {"intersectBoxes", F::MeshRemeshing, false},
    {"removeIntersections", F::MeshRemeshing, false},
    {"addPedestalTest", F::MeshRemeshing, false},
    {"flattenPatch", F::MeshRemeshing, false},
    {"wb", F::Image, false},
};

} // namespace

// The array has no end marker, so a caller that walks it needs the count; null is accepted when
// only the pointer is wanted. The count follows the array's size, so a new row needs no change
// here.
const DeveloperCommandWord* DeveloperCommandWords(std::size_t* count)
{
    if (count)
        *count = sizeof kWords / sizeof kWords[0];
    return kWords;
}

const DeveloperCommandWord* MatchDeveloperCommand(const QString& typed)
{
    const QString lowered = typed.toLower();
    // Must stay a reference: the address returned below has to be the array's own entry, not that
    // of a loop copy.
    for (const DeveloperCommandWord& word : kWords) {
        const QLatin1String text(word.word);
        // "TESTWRITER" finds its entry through the lowered text, while "hashtest" finds none,
        // since "HashTest" is compared as typed.
        if ((word.anyCase ? lowered : typed) == text)
            return &word;
    }
    return nullptr;
}
