#pragma once

class QWidget;

// The booth sign-in: with automatic registration on, each visitor of a
// scanning booth signs in for their own scans. GUI thread.

// With automatic registration on and somebody signed in, asks
// "#WantScanOneMoreTime": no marks the visitor to be signed out before the
// next scan, yes keeps them. Otherwise nothing happens.
void AskScanOneMoreTime();

// Before a scan: true when it may go on. With automatic registration off
// always true. Otherwise a visitor marked to go is signed out silently, and
// while nobody is signed in the quick sign-in dialog decides.
bool EnsureSignedInForScan(QWidget* parent);

// The pending sign-out; set at program start, so the first scan of a run
// also begins with a fresh sign-in.
void SetPendingLogout(bool pending);
bool IsSignOutBeforeNextScan();
void ClearSignOutBeforeNextScan();
