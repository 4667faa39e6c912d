#include "export/office.h"

#include "export/spreadsheet.h"
#include "model/error.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/ConnectionSetupException.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <langinfo.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace css = ::com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

constexpr auto End_Deadline = std::chrono::seconds(10);
constexpr auto Poll_Step = std::chrono::milliseconds(50);

const QString Office_Program_Dir = QStringLiteral(KOLMIRT_OFFICE_PROGRAM_DIR);

// A profile that has already run the first-start steps: without it every start costs about
// a second more. The office speaks Russian and formats in the Russian locale, as the program does.
const char* const Seeded_Registry = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>99.0</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/AutoSave"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooLocale" oor:op="fuse"><value>ru</value></prop></item>
<item oor:path="/org.openoffice.Office.Linguistic/General"><prop oor:name="UILocale" oor:op="fuse"><value>ru</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>ru-RU</value></prop></item>
</oor:items>
)";

const QString Pid_File = QStringLiteral("office.pid");
// Held locked by the program that uses the profile, for as long as it does: between an office's
// exit and the next start of its restart, or while the pid file is written, the pid file alone
// would let another program starting at that moment take the profile for stale.
const QString Lock_File = QStringLiteral("office.lock");
constexpr auto Lock_Deadline = std::chrono::seconds(5);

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
    QString Profile;
    int Profile_Lock = -1;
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

int Slot_Of(int generation)
{
    return generation > 0 ? generation % Office_Slots : 0;
}

clsError Not_Started(const QString& reason)
{
    return clsError(Err::Office_Not_Started,
                    QStringLiteral("Не удалось запустить LibreOffice Calc: %1. "
                                   "Для выгрузки в электронные таблицы установите пакет libreoffice-calc.")
                        .arg(reason),
                    QStringLiteral("LibreOffice"));
}

// Ends the office that does not answer a call within the limit. One thread per office slot
// for the whole run watches the call in progress; calls arm it and disarm it, which costs a
// lock and a signal.
class clsWatchdog
{
public:
    // Watches the office with that process id for the length of the limit.
    void Arm(pid_t pid)
    {
        std::lock_guard guard(m_Lock);
        if (!m_Thread_Started) {
            std::thread([this] { Run(); }).detach();
            m_Thread_Started = true;
        }
        if (m_Depth++ > 0)
            return;
        m_Pid = pid;
        m_Deadline = std::chrono::steady_clock::now() + m_Limit;
        m_Fired = false;
        m_Changed.notify_one();
    }
    // True when the office was ended because the call took too long.
    bool Disarm()
    {
        std::lock_guard guard(m_Lock);
        if (m_Depth > 0 && --m_Depth > 0)
            return false;
        m_Pid = 0;
        m_Changed.notify_one();
        return m_Fired;
    }
    void Set_Limit(std::chrono::milliseconds limit)
    {
        std::lock_guard guard(m_Lock);
        m_Limit = limit;
    }
    std::chrono::milliseconds Limit()
    {
        std::lock_guard guard(m_Lock);
        return m_Limit;
    }

private:
    void Run()
    {
        std::unique_lock lock(m_Lock);
        for (;;) {
            if (m_Pid == 0) {
                m_Changed.wait(lock);
                continue;
            }
            if (m_Changed.wait_until(lock, m_Deadline) == std::cv_status::timeout && m_Pid != 0
                && std::chrono::steady_clock::now() >= m_Deadline) {
                // The call waiting for it then fails at once: its connection breaks.
                kill(m_Pid, SIGKILL);
                m_Fired = true;
                m_Pid = 0;
            }
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::chrono::milliseconds m_Limit = Office_Call_Limit;
    std::chrono::steady_clock::time_point m_Deadline;
    pid_t m_Pid = 0;
    int m_Depth = 0;
    bool m_Fired = false;
    bool m_Thread_Started = false;
};

// Never destroyed: their threads run until the program ends.
clsWatchdog& Watchdog(int slot)
{
    static auto* watchdogs = new clsWatchdog[Office_Slots];
    return watchdogs[slot];
}

clsError Hung_Error()
{
    const double seconds = double(Watchdog(0).Limit().count()) / 1000;
    return clsError(Err::Office_Gone,
                    QStringLiteral("LibreOffice Calc не ответил за %1 с и был закрыт. "
                                   "Повторите команду: LibreOffice Calc будет запущен заново.")
                        .arg(QLocale().toString(seconds, 'g', 6)),
                    QStringLiteral("LibreOffice"));
}

clsError Gone_Error()
{
    return clsError(Err::Office_Gone,
                    QStringLiteral("LibreOffice Calc завершился во время работы, связь с ним потеряна. "
                                   "Повторите команду: LibreOffice Calc будет запущен заново."),
                    QStringLiteral("LibreOffice"));
}

// The office asks for a restart with this exit code after setting up a new profile.
constexpr int Restart_Exit_Code = 81;
constexpr int Max_Restarts = 3;

// How a child process ended: its exit code or the signal that ended it; neither when it was
// reaped by someone else before us, which leaves it unknown.
struct clsChild_End
{
    int Code = -1;
    int Signal = 0;
    // For the user: " (код 0)", " (сигнал 9)", or nothing when it is not known.
    QString Text() const
    {
        if (Code >= 0)
            return QStringLiteral(" (код %1)").arg(Code);
        if (Signal > 0)
            return QStringLiteral(" (сигнал %1)").arg(Signal);
        return {};
    }
};

// Whether our child process still runs; an ended child is reaped here and how it ended is
// stored in end.
bool Child_Running(pid_t pid, clsChild_End* end = nullptr)
{
    if (pid <= 0)
        return false;
    int status = 0;
    pid_t rc;
    do
        rc = waitpid(pid, &status, WNOHANG);
    while (rc < 0 && errno == EINTR);
    if (rc == 0)
        return true;
    if (rc == pid && end) {
        if (WIFEXITED(status))
            end->Code = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            end->Signal = WTERMSIG(status);
    }
    // Failing with ECHILD, it is no child of ours any more: it has ended and been reaped.
    return false;
}

bool Wait_Child_End(pid_t pid, std::chrono::milliseconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (Child_Running(pid)) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void Kill_Child(pid_t pid)
{
    if (!Child_Running(pid))
        return;
    kill(pid, SIGKILL);
    Wait_Child_End(pid, std::chrono::seconds(5));
}

// The option that names a profile on the office's command line.
QByteArray Profile_Option(const QString& profile)
{
    return "-env:UserInstallation=" + From_OUString(Office_Url(profile)).toUtf8();
}

// Whether process pid runs an office on this profile (its command line names the profile).
bool Office_Runs_On(pid_t pid, const QString& profile)
{
    if (pid <= 0)
        return false;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(qint64(pid)));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = Profile_Option(profile);
    for (const QByteArray& arg : cmdline.readAll().split('\0'))
        if (arg == wanted)
            return true;
    return false;
}

// Takes the lock of a profile, waiting up to deadline for a program that checks the profile at
// that moment; the lock file is made when create says so. The descriptor, -1 without the lock.
int Lock_Profile(const QString& profile, bool create, std::chrono::milliseconds deadline)
{
    const QByteArray path = QFile::encodeName(profile + QLatin1Char('/') + Lock_File);
    const int fd = open(path.constData(), create ? O_RDWR | O_CREAT | O_CLOEXEC : O_RDONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
            close(fd);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fd;
}

// Makes a new seeded profile, locked for this program, into s.Profile and s.Profile_Lock.
void Make_Profile(clsOffice_State& s)
{
    const QString dir = Office_Profiles_Folder();
    if (!QDir().mkpath(dir))
        throw Not_Started(QStringLiteral("нельзя создать папку профиля %1").arg(dir));
    Remove_Stale_Profiles(dir);
    QTemporaryDir profile(dir + QStringLiteral("/profile-XXXXXX"));
    if (!profile.isValid())
        throw Not_Started(QStringLiteral("нельзя создать папку профиля в %1").arg(dir));
    // Until it is locked, a profile without a pid file counts as one being made.
    const int lock = Lock_Profile(profile.path(), true, Lock_Deadline);
    if (lock < 0)
        throw Not_Started(QStringLiteral("нельзя занять папку профиля %1").arg(profile.path()));
    profile.setAutoRemove(false);
    const QString user = profile.path() + QStringLiteral("/user");
    QFile registry(user + QStringLiteral("/registrymodifications.xcu"));
    if (!QDir().mkpath(user) || !registry.open(QIODevice::WriteOnly)
        || registry.write(Seeded_Registry) < 0) {
        QDir(profile.path()).removeRecursively();
        close(lock);
        throw Not_Started(QStringLiteral("нельзя записать профиль в %1").arg(profile.path()));
    }
    s.Profile = profile.path();
    s.Profile_Lock = lock;
}

pid_t Spawn_Office(const QString& program_folder, const QString& profile, const QString& pipe_name, bool headless)
{
    const QString program = program_folder + QStringLiteral("/soffice.bin");
    if (!QFileInfo(program).isExecutable())
        throw Not_Started(QStringLiteral("нет программы %1").arg(program));

    std::vector<QByteArray> args{program.toLocal8Bit()};
    if (headless) {
        args.emplace_back("--headless");
        args.emplace_back("--invisible");
    }
    for (const char* arg : {"--norestore", "--nologo", "--nodefault", "--nolockcheck"})
        args.emplace_back(arg);
    args.push_back("--accept=pipe,name=" + pipe_name.toUtf8() + ";urp;StarOffice.ComponentContext");
    args.push_back(Profile_Option(profile));
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The office finds its own bootstrap files; ours would only mislead it. It turns the
    // file URLs it is given into paths in its locale's character set: under a locale that is
    // not UTF-8 it gets one that is, or Cyrillic folder names could not be opened.
    const bool utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    static char utf8_locale[] = "LC_ALL=C.UTF-8";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        if (strncmp(*e, "URE_BOOTSTRAP=", 14) == 0 || (!utf8 && strncmp(*e, "LC_ALL=", 7) == 0))
            continue;
        env.push_back(*e);
    }
    if (!utf8)
        env.push_back(utf8_locale);
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own session: an office left open for the user survives the program's terminal. It
    // gets the signals as a shell would give them, not the broken pipes this program ignores.
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigmask(&attr, &no_signals);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), env.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw Not_Started(QStringLiteral("%1 не запускается (%2)").arg(program, QString::fromLocal8Bit(strerror(rc))));

    QFile pid_file(profile + QLatin1Char('/') + Pid_File);
    if (pid_file.open(QIODevice::WriteOnly))
        pid_file.write(QByteArray::number(qint64(pid)));
    return pid;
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

// Lets go of the profile, which stays for an office left open for the user.
void Release_Profile(clsOffice_State& s)
{
    if (s.Profile_Lock >= 0)
        close(s.Profile_Lock);
    s.Profile_Lock = -1;
    s.Profile.clear();
}

void Remove_Profile(clsOffice_State& s)
{
    if (!s.Profile.isEmpty())
        QDir(s.Profile).removeRecursively();
    Release_Profile(s);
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
    Remove_Profile(s);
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
    // Calls into an office that hangs must not keep the program from ending.
    auto ending = std::async(std::launch::async, [&s] {
        try {
            if (Documents_Shown(s))
                return true;
            Reference<css::frame::XDesktop>(s.Desktop, UNO_QUERY_THROW)->terminate();
        } catch (...) {
            // Whatever the dying office says, the program ends; the child is reaped below.
        }
        return false;
    });
    bool keep = false;
    if (ending.wait_for(End_Deadline) == std::future_status::ready) {
        keep = ending.get();
    } else {
        kill(pid, SIGKILL);
        ending.wait();
    }
    if (!keep) {
        Drop_Connection(s);
        if (!Wait_Child_End(pid, End_Deadline))
            Kill_Child(pid);
        Remove_Profile(s);
    } else {
        Drop_Connection(s);
        Release_Profile(s);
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

void Start_Office(clsOffice_State& s, const QString& program_folder, std::chrono::milliseconds start_limit)
{
    const Reference<css::uno::XComponentContext> local = Local_Context();
    Ignore_Broken_Pipes();
    // The helpers only store workbooks: they never show one.
    s.Headless = s.Slot > 0 || !Display_Present();
    Make_Profile(s);
    const QString pipe_name = QStringLiteral("kolmirt_%1_%2")
                                  .arg(QString::number(qint64(getpid())), QUuid::createUuid().toString(QUuid::Id128));
    try {
        s.Pid = Spawn_Office(program_folder, s.Profile, pipe_name, s.Headless);
    } catch (...) {
        Remove_Profile(s);
        throw;
    }
    s.Generation = ++s.Starts * Office_Slots + s.Slot;

    const auto fail = [&s](const QString& reason) {
        Kill_Child(s.Pid);
        s.Pid = 0;
        Remove_Profile(s);
        return Not_Started(reason);
    };
    const rtl::OUString url = To_OUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe_name));
    const auto until = std::chrono::steady_clock::now() + start_limit;
    try {
        Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        int restarts = 0;
        for (;;) {
            clsChild_End end;
            if (!Child_Running(s.Pid, &end)) {
                if (end.Code != Restart_Exit_Code || ++restarts > Max_Restarts)
                    throw fail(QStringLiteral("программа офиса завершилась при запуске") + end.Text());
                try {
                    s.Pid = Spawn_Office(program_folder, s.Profile, pipe_name, s.Headless);
                } catch (const clsError&) {
                    s.Pid = 0;
                    Remove_Profile(s);
                    throw;
                }
                continue;
            }
            try {
                s.Remote.set(resolver->resolve(url), UNO_QUERY_THROW);
                break;
            } catch (const css::connection::NoConnectException&) {
                if (std::chrono::steady_clock::now() >= until)
                    throw fail(QStringLiteral("офис не ответил за %1 с").arg(double(start_limit.count()) / 1000, 0, 'f', 0));
                std::this_thread::sleep_for(Poll_Step);
            }
        }
        Reference<css::lang::XMultiComponentFactory> factory = s.Remote->getServiceManager();
        s.Desktop.set(factory->createInstanceWithContext(rtl::OUString("com.sun.star.frame.Desktop"), s.Remote), UNO_QUERY_THROW);
    } catch (const css::uno::Exception& e) {
        Drop_Connection(s);
        throw fail(QStringLiteral("нет связи с офисом (%1)").arg(Office_Message(e)));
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

rtl::OUString To_OUString(const QString& text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size()));
}

QString From_OUString(const rtl::OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

rtl::OUString Office_Url(const QString& path)
{
    // Percent-encoded UTF-8 whatever the program's locale: the office's own conversion of a
    // path follows the locale's character set and loses Cyrillic names under LANG=C.
    return To_OUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

QString Office_Message(const css::uno::Exception& e)
{
    return From_OUString(e.Message);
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

QString Office_Profiles_Folder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/kolmirt");
    return base + QStringLiteral("/office");
}

void Remove_Stale_Profiles(const QString& folder)
{
    const auto entries = QDir(folder).entryInfoList({QStringLiteral("profile-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Locked: the profile of a program running now, whatever its pid file says. Held while
        // the profile is judged and removed.
        int lock = -1;
        if (QFileInfo::exists(entry.filePath() + QLatin1Char('/') + Lock_File)) {
            lock = Lock_Profile(entry.filePath(), false, std::chrono::milliseconds(0));
            if (lock < 0)
                continue;
        }
        QFile pid_file(entry.filePath() + QLatin1Char('/') + Pid_File);
        bool stale;
        if (pid_file.open(QIODevice::ReadOnly)) {
            stale = !Office_Runs_On(pid_t(pid_file.readAll().trimmed().toLong()), entry.filePath());
        } else {
            // A profile being made by a program starting right now has no pid file yet.
            stale = entry.lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
        }
        if (stale)
            QDir(entry.filePath()).removeRecursively();
        if (lock >= 0)
            close(lock);
    }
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

void Set_Office_Call_Limit(std::chrono::milliseconds limit)
{
    for (int slot = 0; slot < Office_Slots; ++slot)
        Watchdog(slot).Set_Limit(limit);
}

void Office_Call(int generation, long failure_number, const QString& failure_text,
                 const std::function<void()>& call)
{
    pid_t pid = 0;
    const int slot = Slot_Of(generation);
    {
        clsOffice_State& s = State(slot);
        std::lock_guard guard(s.Lock);
        if (generation == s.Generation && s.Connected)
            pid = s.Pid;
    }
    // Disarmed on every way out; what it says is asked once the call has ended.
    struct clsWatch
    {
        clsWatchdog& Dog;
        bool Armed;
        bool Fired = false;
        clsWatch(clsWatchdog& dog, pid_t pid) : Dog(dog), Armed(pid > 0)
        {
            if (Armed)
                Dog.Arm(pid);
        }
        bool End()
        {
            if (Armed) {
                Armed = false;
                Fired = Dog.Disarm();
            }
            return Fired;
        }
        ~clsWatch() { End(); }
    } watch(Watchdog(slot), pid);
    try {
        call();
        if (watch.End()) {
            Office_Gone(generation);
            throw Hung_Error();
        }
    } catch (const css::lang::DisposedException&) {
        Office_Gone(generation);
        throw watch.End() ? Hung_Error() : Gone_Error();
    } catch (const css::uno::Exception& e) {
        if (watch.End() || !Office_Alive(generation)) {
            Office_Gone(generation);
            throw watch.Fired ? Hung_Error() : Gone_Error();
        }
        const QString message = Office_Message(e);
        throw clsError(failure_number, message.isEmpty() ? failure_text : failure_text + QStringLiteral(" (") + message + QLatin1Char(')'),
                       QStringLiteral("LibreOffice"));
    }
}
