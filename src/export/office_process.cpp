#include "export/office_parts.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <langinfo.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// The office's child process: started without a shell, watched and reaped by this program.

QString clsChild_End::Text() const
{
    if (Code >= 0)
        return QStringLiteral(" (код %1)").arg(Code);
    if (Signal > 0)
        return QStringLiteral(" (сигнал %1)").arg(Signal);
    return {};
}

bool Child_Running(pid_t pid, clsChild_End* end)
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

namespace {

// The office's command line.
std::vector<QByteArray> Office_Arguments(const QString& program, const QString& profile, const QString& pipe_name,
                                         bool headless)
{
    std::vector<QByteArray> args{program.toLocal8Bit()};
    if (headless) {
        args.emplace_back("--headless");
        args.emplace_back("--invisible");
    }
    for (const char* arg : {"--norestore", "--nologo", "--nodefault", "--nolockcheck"})
        args.emplace_back(arg);
    args.push_back("--accept=pipe,name=" + pipe_name.toUtf8() + ";urp;StarOffice.ComponentContext");
    args.push_back(Profile_Option(profile));
    return args;
}

// The office finds its own bootstrap files; ours would only mislead it. It turns the file URLs
// it is given into paths in its locale's character set: under a locale that is not UTF-8 it gets
// one that is, or Cyrillic folder names could not be opened.
std::vector<char*> Office_Environment()
{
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
    return env;
}

}

pid_t Spawn_Office(const QString& program_folder, const QString& profile, const QString& pipe_name, bool headless)
{
    const QString program = program_folder + QStringLiteral("/soffice.bin");
    if (!QFileInfo(program).isExecutable())
        throw Not_Started(QStringLiteral("нет программы %1").arg(program));

    std::vector<QByteArray> args = Office_Arguments(program, profile, pipe_name, headless);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> env = Office_Environment();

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

    Write_Pid_File(profile, pid);
    return pid;
}
