#pragma once

// Forgetting the cookies of the embedded web views (sign-in and registration
// pages). The web engine lives with the social-sharing screens; this library
// stays free of it: start-up installs that subsystem's cookie clearer
// (ClearWebCookies) here, and screens call ClearCookies. GUI thread.

using WebCookieClearer = void (*)();

// Installs the clearer; null uninstalls it.
void SetWebCookieClearer(WebCookieClearer clearer);

// Deletes every cookie of the embedded web-engine profile through the
// installed clearer. Without one there is no web engine to hold cookies:
// the call logs that and does nothing else.
void ClearCookies();

// Makes the embedded web views keep no cookies beyond the session, so that a
// signed-out user's web sign-in pages forget the sign-in; through the
// installed setter, like ClearCookies (without one: nothing to do).
using WebCookiePolicySetter = void (*)();
void SetWebCookiePolicySetter(WebCookiePolicySetter setter);
void KeepNoPersistentCookies();
