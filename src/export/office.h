#pragma once

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <chrono>
#include <functional>

#include <sys/types.h>

// The program's own office process: started on first use, kept for the rest of the run
// and ended when the program ends, unless the user still has documents of it open.

struct clsOffice_Link
{
    com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader> Desktop;
    // The office's own context, for the services the desktop does not offer.
    com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> Context;
    // Counts the offices of this run and names the slot of this one; documents belong to the
    // office they were made in.
    int Generation = 0;
    bool Headless = true;
};

// How long a new office is waited for unless the caller says otherwise.
constexpr std::chrono::milliseconds Office_Start_Limit{30000};

// How long one call into the office may take, unless set otherwise, before the office is taken
// for hung: it is then ended, the call fails as if the office had ended (Err::Office_Gone, with
// a description that says it did not answer) and the next command starts a new one.
constexpr std::chrono::milliseconds Office_Call_Limit{30000};
void Set_Office_Call_Limit(std::chrono::milliseconds limit);

// The program's office is slot 0. The other slots are helper offices, always without a window,
// that store workbooks side by side with it; each has a process, a profile, a connection and
// a call watch of its own, and is ended with the program's office.
constexpr int Office_Slots = 4;

// The connection to the running office of a slot, starting one when there is none or the
// previous one is gone; a new office is started from program_folder (empty: the installed
// office) and given start_limit to answer. Throws clsError Err::Office_Not_Started. The
// connections of different slots may be asked for, and used, from different threads.
clsOffice_Link Office_Link(const QString& program_folder = {},
                           std::chrono::milliseconds start_limit = Office_Start_Limit, int slot = 0);

// Registers a routine that lets go of every office object its owner holds. They all run,
// once, when the program ends and before the connection to the office is ended, so that no
// office object outlives the connection it came from. A routine registered twice runs once.
void On_Office_End(void (*release)());

// Ends the program's offices now, as the end of the program does: the release routines run,
// then the offices are ended, the program's own unless the user still has documents of it
// open. Runs by itself when the application object is destroyed and, failing that, at exit;
// later calls do nothing until an office is started again.
void End_Office();

// The folder holding the office profiles of this user's runs.
QString Office_Profiles_Folder();

// Removes the profiles in folder whose office no longer runs. A profile belongs to a running
// office only when the process named in its pid file is an office started on that very
// profile: a process id reused by another program does not keep a profile. A profile that a
// running program holds locked is kept whatever its pid file says (its office may be between
// a restart's exit and the next start, or its pid file half written).
void Remove_Stale_Profiles(const QString& folder);

// Marks the office of that generation as gone (it died or its bridge broke), so that the
// next Office_Link starts a new one.
void Office_Gone(int generation);

// Whether the office of that generation still runs.
bool Office_Alive(int generation);

// Process id of the running office of a slot, 0 when there is none.
pid_t Office_Process_Id(int slot = 0);

// Runs a call into the office, turning office failures into clsError: Err::Office_Gone
// when the office of that generation died, its connection broke or it did not answer within the
// call limit, failure_number with failure_text followed by the office's message otherwise.
void Office_Call(int generation, long failure_number, const QString& failure_text,
                 const std::function<void()>& call);

// The office's message of an exception as text.
QString Office_Message(const com::sun::star::uno::Exception& e);

// A file URL for a local path (Cyrillic names included).
rtl::OUString Office_Url(const QString& path);

rtl::OUString To_OUString(const QString& text);
QString From_OUString(const rtl::OUString& text);
