#pragma once
// libFLKIDX32.so: the maker's file-lock library, as far as the updater uses it. Every program of the
// maker registers with the installation's lock file (a shared flock on it) for as long as it runs;
// a program that must be alone in the installation (the updater in a network installation) claims
// it exclusively, which succeeds only while no other program is registered, and keeps later
// programs from registering until it gives the claim back. The lock follows the process: one that
// ends for any reason gives up its registration and its claim.
//
// `instance` identifies the caller's registration within the process.

#ifdef __cplusplus
extern "C" {
#endif

enum {
    FLKIDX_OK = 0,
    FLKIDX_BAD_ARGUMENT = -1,
    FLKIDX_NO_LOCK_FILE = -2, // the lock file cannot be opened or created
    FLKIDX_CLAIMED = -3,      // another program holds the installation alone
};

// 0 when registered (also when this instance already is).
int InitIdxForProcess(void* instance, const char* lockFile, int network);
// Not 0 when the claim succeeded; 0 while another program is registered or without registration.
int SetOnlyOneApp(void* instance);
// Gives the claim back; the registration stays.
int ClearOnlyOneApp(void* instance);
// Ends the registration (and a claim).
int QuitIdxForProcess(void* instance);

#ifdef __cplusplus
}
#endif
