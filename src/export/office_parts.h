#pragma once

#include "export/office.h"
#include "export/spreadsheet.h"
#include "model/error.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <sys/types.h>

// The parts of the office connection shared by its files: the office's child process, its
// profile and the watchdog of its calls.

// The office's program files when the caller names none.
extern const QString Office_Program_Dir;

// The failure of a start, for the user: the reason and what to install.
clsError Not_Started(const QString& reason);

// How a child process ended: its exit code or the signal that ended it; neither when it was
// reaped by someone else before us, which leaves it unknown.
struct clsChild_End
{
    int Code = -1;
    int Signal = 0;
    // For the user: " (код 0)", " (сигнал 9)", or nothing when it is not known.
    QString Text() const;
};

// Whether our child process still runs; an ended child is reaped here and how it ended is
// stored in end.
bool Child_Running(pid_t pid, clsChild_End* end = nullptr);
// Whether the child ended within the deadline.
bool Wait_Child_End(pid_t pid, std::chrono::milliseconds deadline);
void Kill_Child(pid_t pid);

// Starts the office on a profile, accepting connections on the pipe of that name, with a window
// unless headless; its process id is written into the profile. Throws Not_Started.
pid_t Spawn_Office(const QString& program_folder, const QString& profile, const QString& pipe_name, bool headless);

// A profile folder of an office and the lock this program holds on it (-1: none).
struct clsOffice_Profile
{
    QString Path;
    int Lock = -1;
};

// Makes a new seeded profile, locked for this program, in the profiles folder. Throws Not_Started.
clsOffice_Profile Make_Profile();
// Lets go of the profile, which stays for an office left open for the user.
void Release_Profile(clsOffice_Profile& profile);
// Removes the profile's folder and lets go of it.
void Remove_Profile(clsOffice_Profile& profile);
// The option that names a profile on the office's command line.
QByteArray Profile_Option(const QString& profile);
// Writes the process id of the office started on the profile into it.
void Write_Pid_File(const QString& profile, pid_t pid);

// Ends the office that does not answer a call within the limit. One thread per office slot
// for the whole run watches the call in progress; calls arm it and disarm it, which costs a
// lock and a signal.
class clsWatchdog
{
public:
    // Watches the office with that process id for the length of the limit.
    void Arm(pid_t pid);
    // True when the office was ended because the call took too long.
    bool Disarm();
    void Set_Limit(std::chrono::milliseconds limit);
    std::chrono::milliseconds Limit();

private:
    void Run();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::chrono::milliseconds m_Limit = Office_Call_Limit;
    std::chrono::steady_clock::time_point m_Deadline;
    pid_t m_Pid = 0;
    int m_Depth = 0;
    bool m_Fired = false;
    bool m_Thread_Started = false;
};

// The watchdog of an office slot; never destroyed, as its thread runs until the program ends.
clsWatchdog& Watchdog(int slot);

// The slot an office generation belongs to.
int Slot_Of(int generation);
// Process id of the office of that generation while it is connected, 0 otherwise.
pid_t Generation_Pid(int generation);
