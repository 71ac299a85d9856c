#pragma once

#include "Module/Cloud/Common/UploadRecord/RecordedWork.h"
#include "Module/Cloud/Common/UploadRecord/SweepCloud.h"

#include <QString>

#include <vector>

// The sweep of the account's record: each entry whose writer no longer
// runs, in this process or another, is judged by what the cloud says of
// its models (SweepDecision.h) and acted on. A model is deleted only where
// the cloud shows it waits for files nobody sends; what the cloud does not
// answer waits for the next sweep. The record's lock is never held across
// a request: the entry's own lock keeps other sweeps off it meanwhile.
namespace cloud {
namespace uploadrecord {

// What the user is to be told, as the message box shows it.
struct Notice
{
    QString text;
    bool linkMarkup = false; // the text is markup built from escaped parts
};

// Sweeps the account's record. Blocks on the cloud; never on the GUI thread.
std::vector<Notice> SweepAccount(const QString& account, ISweepCloud& cloud);

// The end of an upload that did not store its model whole, which it still
// holds: the model the cloud named is removed when the cloud shows it
// pending, and the entry goes with it.
enum class EndedUpload
{
    removed,  // deleted, or the cloud knows it no more
    whole,    // every file is stored after all: the model stays, the entry with it
    broken,   // the cloud could not build it: it stays, the entry goes
    recorded, // the cloud did not tell or refused: the entry stays for a sweep
};
EndedUpload ResolveEndedUpload(RecordedUpload& upload, ISweepCloud& cloud);

// Shows the notices to the user on the application's thread, without
// waiting for them to be closed. Any thread.
void TellUser(const std::vector<Notice>& notices);

} // namespace uploadrecord
} // namespace cloud
