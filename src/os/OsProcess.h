#pragma once
// The process: its priority, the handler of failed allocations, the guard
// that lets one instance run, termination requests, and the program file's
// own path.
#include <string>

// Raises the process priority above normal; best effort (an unprivileged
// process may not be allowed to, which is not an error).
void OsRaiseProcessPriority();
// High or normal priority, as the user's options say; best effort like the
// raise at start-up (high needs the privilege to raise priority).
void OsSetProcessPriority(bool high);

// Makes a failed allocation end the program with the fatal exit text
// "Out of memory".
void OsInstallOutOfMemoryHandler();

// The fixed 13-character prefix of the single-instance lock's name.
extern const char kInstanceLockPrefix[];

// Takes the single-instance lock named by kInstanceLockPrefix followed by
// baseName: a lock file in the user's runtime folder ($XDG_RUNTIME_DIR, else
// /tmp) held with flock for the life of the process. True when another
// process (or an earlier call) holds it already; a lock file that cannot be
// made counts as no other instance.
bool OsIsAnotherInstanceRunning(const std::string& baseName);
// Lets go of every lock taken by OsIsAnotherInstanceRunning. Tests only: the
// program keeps its lock until it ends.
void OsReleaseInstanceLocks();
// The path of the lock file for baseName (host form).
std::string OsInstanceLockPath(const std::string& baseName);

// From now on SIGTERM and SIGINT do not end the process at once: they are
// recorded, and the message queue delivers a close message.
void OsCatchTerminationSignals();
// True once SIGTERM or SIGINT came (and OsCatchTerminationSignals was called).
bool OsTerminationRequested();
// Takes back a recorded request (after its close message was queued).
void OsClearTerminationRequest();

// The program file's path in program form (Windows-1252, backslashes);
// empty when it cannot be read.
std::string OsProgramPath();
