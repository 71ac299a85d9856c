#pragma once

// The families the developer console's command words belong to; each family
// is one file of commands.
enum class DeveloperFamily
{
    FileHashThread,      // stream copier, MD5 texts, gzip, log, C file names, binary string, data paths, thread
    Image,               // image codecs and OpenCV
    Video,               // video reading and playback
    SettingsStore,       // the settings store's XML and binary forms
    MeshRemeshing,       // mesh repair and remeshing
    DepthCalibration,    // depth recordings and calibration
    FusionScreenSession, // fusion, screens, view modes and sessions
    NetworkSocial,       // the multi-device network and the Facebook client
};
