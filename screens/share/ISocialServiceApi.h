#pragma once

#include "screens/share/SharingData.h"

#include <QObject>

// A social network the share screens post to. Each operation blocks its
// caller (the GUI thread) in local event loops; a share signs the user in
// first when no sign-in is held.
class ISocialServiceApi : public QObject
{
public:
    // Whether a sign-in is held afterwards.
    virtual bool login() = 0;
    // Forgets the tokens held in memory.
    virtual bool logout() = 0;
    // True when the network confirmed the post.
    virtual bool shareUrl(const SharingData& data) = 0;
    virtual bool shareImage(const SharingData& data) = 0;
    virtual bool shareVideo(const SharingData& data) = 0;
};
