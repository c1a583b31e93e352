#pragma once
// Processes and windows of the maker's programs: find, count and end processes by program name,
// start programs, bring another program's window to the front and restart the computer. Shared by
// the updater and the update library. No operation raises or shows anything; the callers log and
// decide from the results.
//
// A process's name is the file name of its program without folder, compared without regard to
// case; a name with a folder never matches. Processes are listed in ascending id order, ended
// processes that their parent has not collected yet are left out.
//
// Windows of other programs: a program that wants to be brought to the front listens on a
// per-user socket named after its window class (cWindowActivationListener, Clswindowactivation.h); ActivateWindowOfClass
// asks it over that socket and waits for its answer. A program without a listener, or a desktop
// that does not let a program raise its windows (no window manager, offscreen), cannot be
// activated from outside: the listener still answers, raising is a request to the window system.

#include <QString>
#include <QStringList>

#include <cstdint>

using tProcessId = std::uint32_t;

int CountProcesses(const QString& exeName);
// The first matching process, or 0.
tProcessId FindProcessId(const QString& exeName);
// The full path of the process's program; empty when the process does not exist or belongs to a
// user whose processes this one may not inspect.
QString GetProcessFileName(tProcessId id);

// Ends the process (SIGKILL). True when it was ended or when no process has that id; false when it
// could not be ended, and always for a process of another user: a process is only ended for the
// user who runs it.
bool TerminateProcessById(tProcessId id);
// Asks the process to end (SIGTERM), so that a program can ask its user to save, and waits up to
// `graceMs` for it to go. True when it has ended or no such process runs; false when it is still
// there (its user kept it open: it is never ended hard here) and for another user's process.
bool CloseProcessById(tProcessId id, int graceMs);
// Ends every matching process of this user; the number ended, or -1 when ending any of them
// failed (the others are still ended). Processes of other users are never ended and count as
// failures.
int TerminateProcessesByName(const QString& exeName);

// Starts the program detached with these arguments, never through a shell. True when it started.
bool StartProgram(const QString& file, const QStringList& arguments);
// The parameters as one command-line text, split into arguments the way a command line is (blanks
// separate, double quotes group); an empty text passes no arguments.
bool StartProgram(const QString& file, const QString& parameters);

// Restarts the computer through the platform's service manager. False, with the reason in
// `error`, when the user has no right to it or the command fails; on success the system goes
// down and the caller should end.
bool RebootComputer(QString* error = nullptr);
// The program and arguments RebootComputer runs; tests put a harmless one in its place.
QStringList RebootCommand();
void SetRebootCommand(const QStringList& command);
void ResetRebootCommand();

// What ActivateWindowOfClass sends, and the listener answers once it has handled it.
inline constexpr char kWindowActivationRequest[] = "activate\n";
inline constexpr char kWindowActivationAnswer[] = "done\n";

// True when a program listening for that window class answered; false when none listens.
bool ActivateWindowOfClass(const QString& className);
// The socket of a window class, in this user's private runtime folder; empty when that folder
// cannot be made safe (not owned by the user, or open to others).
QString WindowClassSocketPath(const QString& className);
// This user's private runtime folder of the programs' sockets, made on first use; empty when it
// cannot be made safe (not owned by the user, or open to others).
QString ProgramSocketFolder();
