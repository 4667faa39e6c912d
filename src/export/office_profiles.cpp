#include "export/office_parts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The office profiles: one folder of its own for each office of a run, seeded so that the
// office starts as one that has run before, locked while the program uses it, and removed
// when its office is gone.

namespace {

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

}

QByteArray Profile_Option(const QString& profile)
{
    return "-env:UserInstallation=" + From_OUString(Office_Url(profile)).toUtf8();
}

void Write_Pid_File(const QString& profile, pid_t pid)
{
    QFile pid_file(profile + QLatin1Char('/') + Pid_File);
    if (pid_file.open(QIODevice::WriteOnly))
        pid_file.write(QByteArray::number(qint64(pid)));
}

clsOffice_Profile Make_Profile()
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
    return {profile.path(), lock};
}

void Release_Profile(clsOffice_Profile& profile)
{
    if (profile.Lock >= 0)
        close(profile.Lock);
    profile.Lock = -1;
    profile.Path.clear();
}

void Remove_Profile(clsOffice_Profile& profile)
{
    if (!profile.Path.isEmpty())
        QDir(profile.Path).removeRecursively();
    Release_Profile(profile);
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
