// The second process of the shared-memory tests.
//   write-picture PREFIX LENGTH WIDTH HEIGHT  creates, writes, says "ready",
//                                             then waits for a line on stdin
//   read-picture PREFIX                       prints "LENGTH WIDTH HEIGHT
//                                             FOCAL FOCALPX FINGERPRINT"
//   write-text PREFIX TEXT                    as write-picture, with a text
//   read-text PREFIX                          prints the text
//   hold-user PREFIX                          locks the user mutex, takes a
//                                             user unit, says "held", waits
// Exit code 0 on success, 1 on a failed operation, 2 on bad arguments.
#include "PeerProtocol.h"

#include "Sources/Utils/SharedMemory/SharedPicture.h"
#include "Sources/Utils/SharedMemory/SharedString.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace sharedmemory;

namespace {

void WaitForParent(const char* word)
{
    std::cout << word << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

int WritePicture(const SharedMemoryNames& names, unsigned length, int width, int height)
{
    SharedPicture channel(names, 2, 5000);
    const auto bytes = velmoratest::PatternPicture(length);
    if (!channel.Create(length) || !channel.Write(bytes.data(), length, width, height, 3.5, 1234.25))
        return 1;
    WaitForParent("ready");
    return 0;
}

int ReadPicture(const SharedMemoryNames& names)
{
    SharedPicture channel(names, 2, 5000);
    std::vector<unsigned char> bytes;
    unsigned length = 0;
    int width = 0;
    int height = 0;
    double focal = 0.0;
    double focalPx = 0.0;
    if (!channel.Open() || !channel.Read(bytes, length, width, height, focal, focalPx))
        return 1;
    std::printf("%u %d %d %.3f %.3f %llu\n", length, width, height, focal, focalPx,
                static_cast<unsigned long long>(velmoratest::Fingerprint(bytes)));
    return 0;
}

int WriteText(const SharedMemoryNames& names, const std::string& text)
{
    SharedString channel(names, 2, 120000);
    if (!channel.Create(static_cast<unsigned>(text.size())) || !channel.Write(text))
        return 1;
    WaitForParent("ready");
    return 0;
}

int ReadText(const SharedMemoryNames& names)
{
    SharedString channel(names, 2, 120000);
    std::string text;
    if (!channel.Open() || !channel.Read(text))
        return 1;
    std::cout << text << std::endl;
    return 0;
}

int HoldUser(const SharedMemoryNames& names)
{
    SharedString channel(names, 2, 1000);
    if (!channel.Create(16) || !channel.LockUser(1000) || !channel.AcquireUser())
        return 1;
    WaitForParent("held");
    // The channel gives back what it holds as it goes.
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    const SharedMemoryNames names = SharedMemoryNames::ForPrefix(argv[2]);
    if (mode == "write-picture" && argc == 6)
        return WritePicture(names, static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)), std::atoi(argv[4]),
                            std::atoi(argv[5]));
    if (mode == "read-picture")
        return ReadPicture(names);
    if (mode == "write-text" && argc == 4)
        return WriteText(names, argv[3]);
    if (mode == "read-text")
        return ReadText(names);
    if (mode == "hold-user")
        return HoldUser(names);
    return 2;
}
