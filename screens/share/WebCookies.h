#pragma once

// Deletes every cookie of the default web-engine profile, which the embedded
// web views (sign-in, registration, the social clients' sign-in windows)
// share, also those stored by earlier runs, and with them every web sign-in. The deletion is handed to the engine and completes
// asynchronously, before any later page is served; nothing is reported.
// GUI thread, with the event loop running. In a build without Qt WebEngine
// there are no embedded web views and so no cookies: the call does nothing.
void ClearWebCookies();

// The default web-engine profile keeps no persistent cookies from now on.
// GUI thread; nothing in a build without the web engine.
void KeepNoPersistentWebCookies();

// True when this build has the web engine.
bool HasWebEngine();
