#pragma once

// With automatic registration on and a user signed in, asks
// "#WantScanOneMoreTime"; a No marks the user to be signed out before the
// next scan starts. Otherwise nothing happens. GUI thread.
void AskScanOneMoreTime();

// Whether the signed-in user is to be signed out before the next scan; the
// scan start clears it with the sign-out.
bool IsSignOutBeforeNextScan();
void ClearSignOutBeforeNextScan();
