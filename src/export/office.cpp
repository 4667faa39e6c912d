#include "export/office.h"

#include "export/office_parts.h"
#include "export/spreadsheet.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/ConnectionSetupException.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

// The program's offices: one state for each slot, its start, its connection and its end.

namespace css = ::com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

const QString Office_Program_Dir = QStringLiteral(KOLMIRT_OFFICE_PROGRAM_DIR);

clsError Not_Started(const QString& reason)
{
    return clsError(Err::Office_Not_Started,
                    QStringLiteral("Не удалось запустить LibreOffice Calc: %1. "
                                   "Для выгрузки в электронные таблицы установите пакет libreoffice-calc.")
                        .arg(reason),
                    QStringLiteral("LibreOffice"));
}

namespace {

constexpr auto End_Deadline = std::chrono::seconds(10);
constexpr auto Poll_Step = std::chrono::milliseconds(50);

// The office asks for a restart with this exit code after setting up a new profile.
constexpr int Restart_Exit_Code = 81;
constexpr int Max_Restarts = 3;

struct clsOffice_State
{
    std::mutex Lock;
    Reference<css::uno::XComponentContext> Remote;
    Reference<css::frame::XComponentLoader> Desktop;
    int Slot = 0;
    pid_t Pid = 0;
    // Starts * Office_Slots + the slot: a generation names its office's slot.
    int Generation = 0;
    int Starts = 0;
    bool Connected = false;
    bool Headless = true;
    clsOffice_Profile Profile;
    bool End_Registered = false;
    bool Post_Routine_Added = false;
    std::vector<void (*)()> Releases;
};

// Never destroyed: their references must not be released by static destructors running
// after the office libraries have ended.
clsOffice_State& State(int slot)
{
    static auto* states = [] {
        auto* made = new clsOffice_State[Office_Slots];
        for (int i = 0; i < Office_Slots; ++i)
            made[i].Slot = i;
        return made;
    }();
    return states[slot];
}

// The UNO runtime of this program, one for every office; never released, like the states.
Reference<css::uno::XComponentContext> Local_Context()
{
    static std::mutex lock;
    static auto* local = new Reference<css::uno::XComponentContext>;
    std::lock_guard guard(lock);
    if (local->is())
        return *local;
    if (!qEnvironmentVariableIsSet("URE_BOOTSTRAP"))
        qputenv("URE_BOOTSTRAP", ("vnd.sun.star.pathname:" + Office_Program_Dir + "/fundamentalrc").toLocal8Bit());
    try {
        *local = cppu::defaultBootstrap_InitialComponentContext();
    } catch (const cppu::BootstrapException& e) {
        throw Not_Started(QStringLiteral("библиотеки UNO не загружаются (%1)").arg(From_OUString(e.getMessage())));
    } catch (const css::uno::Exception& e) {
        throw Not_Started(QStringLiteral("библиотеки UNO не загружаются (%1)").arg(Office_Message(e)));
    }
    return *local;
}

void Drop_Connection(clsOffice_State& s)
{
    s.Desktop.clear();
    s.Remote.clear();
    s.Connected = false;
}

// Whether the user has documents of the office open; a visible office only holds those.
bool Documents_Shown(const clsOffice_State& s)
{
    if (s.Headless)
        return false;
    Reference<css::frame::XDesktop> desktop(s.Desktop, UNO_QUERY_THROW);
    Reference<css::container::XEnumeration> components = desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        Reference<css::frame::XModel> model(components->nextElement(), UNO_QUERY);
        if (model.is())
            return true;
    }
    return false;
}

void Forget_Office(clsOffice_State& s)
{
    Drop_Connection(s);
    Kill_Child(s.Pid);
    s.Pid = 0;
    Remove_Profile(s.Profile);
}

// Asks the office to end unless the user has documents of it open; whether it is kept for them.
// An office that hangs is ended all the same: calls into it must not keep the program from ending.
bool Ask_To_End(clsOffice_State& s)
{
    auto ending = std::async(std::launch::async, [&s] {
        try {
            if (Documents_Shown(s))
                return true;
            Reference<css::frame::XDesktop>(s.Desktop, UNO_QUERY_THROW)->terminate();
        } catch (...) {
            // Whatever the dying office says, the program ends; the child is reaped after.
        }
        return false;
    });
    if (ending.wait_for(End_Deadline) == std::future_status::ready)
        return ending.get();
    kill(s.Pid, SIGKILL);
    ending.wait();
    return false;
}

void End_One_Office(clsOffice_State& s)
{
    std::lock_guard guard(s.Lock);
    if (!s.Connected) {
        if (s.Pid)
            Forget_Office(s);
        return;
    }
    const pid_t pid = s.Pid;
    const bool keep = Ask_To_End(s);
    Drop_Connection(s);
    if (!keep) {
        if (!Wait_Child_End(pid, End_Deadline))
            Kill_Child(pid);
        Remove_Profile(s.Profile);
    } else {
        Release_Profile(s.Profile);
    }
    s.Pid = 0;
}

void End_Office_Link()
{
    // The owners of office objects let go of them first, while the connections still stand.
    std::vector<void (*)()> releases;
    {
        clsOffice_State& s = State(0);
        std::lock_guard guard(s.Lock);
        releases = s.Releases;
    }
    for (void (*release)() : releases)
        release();
    for (int slot = 0; slot < Office_Slots; ++slot)
        End_One_Office(State(slot));
}

// An office that ends in the middle of a call breaks the connection while the call is being
// written to it: that must reach the caller as the office's end, never end this program (nor
// be taken by a crash handler for a fault of its own).
void Ignore_Broken_Pipes()
{
    signal(SIGPIPE, SIG_IGN);
}

// The office's failure to start: it is ended and its profile removed.
clsError Start_Failed(clsOffice_State& s, const QString& reason)
{
    Kill_Child(s.Pid);
    s.Pid = 0;
    Remove_Profile(s.Profile);
    return Not_Started(reason);
}

// Waits for the started office to accept the connection on its pipe, starting it again when it
// asks for a restart, and takes its desktop.
void Connect(clsOffice_State& s, const Reference<css::uno::XComponentContext>& local, const QString& program_folder,
             const QString& pipe_name, std::chrono::milliseconds start_limit)
{
    const rtl::OUString url = To_OUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe_name));
    const auto until = std::chrono::steady_clock::now() + start_limit;
    Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
    int restarts = 0;
    for (;;) {
        clsChild_End end;
        if (!Child_Running(s.Pid, &end)) {
            if (end.Code != Restart_Exit_Code || ++restarts > Max_Restarts)
                throw Start_Failed(s, QStringLiteral("программа офиса завершилась при запуске") + end.Text());
            try {
                s.Pid = Spawn_Office(program_folder, s.Profile.Path, pipe_name, s.Headless);
            } catch (const clsError&) {
                s.Pid = 0;
                Remove_Profile(s.Profile);
                throw;
            }
            continue;
        }
        try {
            s.Remote.set(resolver->resolve(url), UNO_QUERY_THROW);
            break;
        } catch (const css::connection::NoConnectException&) {
            if (std::chrono::steady_clock::now() >= until)
                throw Start_Failed(s, QStringLiteral("офис не ответил за %1 с").arg(double(start_limit.count()) / 1000, 0, 'f', 0));
            std::this_thread::sleep_for(Poll_Step);
        }
    }
    Reference<css::lang::XMultiComponentFactory> factory = s.Remote->getServiceManager();
    s.Desktop.set(factory->createInstanceWithContext(rtl::OUString("com.sun.star.frame.Desktop"), s.Remote), UNO_QUERY_THROW);
}

void Start_Office(clsOffice_State& s, const QString& program_folder, std::chrono::milliseconds start_limit)
{
    const Reference<css::uno::XComponentContext> local = Local_Context();
    Ignore_Broken_Pipes();
    // The helpers only store workbooks: they never show one.
    s.Headless = s.Slot > 0 || !Display_Present();
    s.Profile = Make_Profile();
    const QString pipe_name = QStringLiteral("kolmirt_%1_%2")
                                  .arg(QString::number(qint64(getpid())), QUuid::createUuid().toString(QUuid::Id128));
    try {
        s.Pid = Spawn_Office(program_folder, s.Profile.Path, pipe_name, s.Headless);
    } catch (...) {
        Remove_Profile(s.Profile);
        throw;
    }
    s.Generation = ++s.Starts * Office_Slots + s.Slot;
    try {
        Connect(s, local, program_folder, pipe_name, start_limit);
    } catch (const css::uno::Exception& e) {
        Drop_Connection(s);
        throw Start_Failed(s, QStringLiteral("нет связи с офисом (%1)").arg(Office_Message(e)));
    }
    s.Connected = true;
    if (!s.End_Registered) {
        // Registered after the first connection, so it runs before the office libraries end.
        std::atexit(End_Office);
        s.End_Registered = true;
    }
    // With an application object the office ends while the program still runs whole: at
    // exit the static objects that hold office references may already be gone.
    if (!s.Post_Routine_Added && QCoreApplication::instance()) {
        qAddPostRoutine(End_Office);
        s.Post_Routine_Added = true;
    }
}

bool Connection_Works(clsOffice_State& s)
{
    if (!s.Connected || !Child_Running(s.Pid))
        return false;
    // An office that hangs is ended by the watchdog, and a new one is started.
    Watchdog(s.Slot).Arm(s.Pid);
    bool works = false;
    try {
        works = s.Remote->getServiceManager().is();
    } catch (const css::uno::RuntimeException&) {
    }
    return !Watchdog(s.Slot).Disarm() && works;
}

} // namespace

int Slot_Of(int generation)
{
    return generation > 0 ? generation % Office_Slots : 0;
}

pid_t Generation_Pid(int generation)
{
    clsOffice_State& s = State(Slot_Of(generation));
    std::lock_guard guard(s.Lock);
    return generation == s.Generation && s.Connected ? s.Pid : 0;
}

clsOffice_Link Office_Link(const QString& program_folder, std::chrono::milliseconds start_limit, int slot)
{
    clsOffice_State& s = State(slot);
    std::lock_guard guard(s.Lock);
    if (!Connection_Works(s)) {
        if (s.Connected || s.Pid)
            Forget_Office(s);
        Start_Office(s, program_folder.isEmpty() ? Office_Program_Dir : program_folder, start_limit);
    }
    return {s.Desktop, s.Remote, s.Generation, s.Headless};
}

void On_Office_End(void (*release)())
{
    clsOffice_State& s = State(0);
    std::lock_guard guard(s.Lock);
    if (std::find(s.Releases.begin(), s.Releases.end(), release) == s.Releases.end())
        s.Releases.push_back(release);
}

void End_Office()
{
    End_Office_Link();
}

void Office_Gone(int generation)
{
    clsOffice_State& s = State(Slot_Of(generation));
    std::lock_guard guard(s.Lock);
    if (generation == s.Generation && s.Connected)
        Forget_Office(s);
}

bool Office_Alive(int generation)
{
    clsOffice_State& s = State(Slot_Of(generation));
    std::lock_guard guard(s.Lock);
    return generation == s.Generation && s.Connected && Child_Running(s.Pid);
}

pid_t Office_Process_Id(int slot)
{
    clsOffice_State& s = State(slot);
    std::lock_guard guard(s.Lock);
    return s.Connected ? s.Pid : 0;
}
