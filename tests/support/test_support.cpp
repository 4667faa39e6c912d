/*
 * Implements the shared test helpers: recorded message boxes, temporary settings, an error probe,
 * child process control and a virtual X display. The box functions here first append a record to
 * Boxes and then take an answer from their queue or a fallback, so a test queues answers before
 * the call and reads Boxes after it. The process and display helpers rely on Linux, through /proc,
 * prctl and the X server's files in /tmp.
 */
#include "support/test_support.h"

#include "model/error.h"
#include "settings/program_locale.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

#include <QTest>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Every test runs in the program's locale from the moment its application object exists,
// as the program does, whatever LANG and LC_ALL say.
Q_COREAPP_STARTUP_FUNCTION(Use_Program_Locale)

clsTest_Messages::clsTest_Messages() { Set_Messages(this); }

clsTest_Messages::~clsTest_Messages() { Set_Messages(nullptr); }

// A queued answer is returned without being compared with the buttons, so a surplus one is carried
// over to the next box. The switch applies only when the queue is empty.
Msg_Answer clsTest_Messages::Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title)
{
    Boxes.append({text, buttons, icon, title, false, {}});
    if (!m_Answers.isEmpty())
        return m_Answers.takeFirst();
    switch (buttons) {
    case Msg_Buttons::Yes_No:
    case Msg_Buttons::Yes_No_Cancel: return Msg_Answer::Yes;
    case Msg_Buttons::Retry_Cancel: return Msg_Answer::Retry;
    default: return Msg_Answer::OK;
    }
}

QString clsTest_Messages::Input_Box(const QString& text, const QString& title, const QString& preset)
{
    Boxes.append({text, Msg_Buttons::OK_Cancel, Msg_Icon::None, title, true, preset});
    // An empty queue acts like a user who confirms the preset text unchanged.
    return m_Typed.isEmpty() ? preset : m_Typed.takeFirst();
}

QString clsTest_Messages::Folder_Box(const QString& title, const QString& start_folder)
{
    // Only the title is recorded, so a folder choice adds an empty string to Texts().
    Boxes.append({QString(), Msg_Buttons::OK_Cancel, Msg_Icon::None, title, true, start_folder, true});
    return m_Picked.isEmpty() ? QString() : m_Picked.takeFirst();
}

// Goes through Msg_Box to share its queue and fallbacks, then notes the default on the record just
// appended. The default does not affect the answer: with an empty queue a Yes_No box gets Yes
// whatever default was given.
Msg_Answer clsTest_Messages::Msg_Box_Default(const QString& text, Msg_Buttons buttons, Msg_Icon icon,
                                             const QString& title, Msg_Answer default_answer)
{
    const Msg_Answer answer = Msg_Box(text, buttons, icon, title);
    Boxes.last().Default = default_answer;
    return answer;
}

int clsTest_Messages::Choice_Box(const QString& text, const QStringList& choices, Msg_Icon icon, const QString& title)
{
    Box box{text, Msg_Buttons::OK, icon, title, false, {}};
    box.Choices = choices;
    Boxes.append(box);
    // With three choices and no queued answer this gives 2; with no choices at all it gives -1,
    // the same as a closed box.
    return m_Choices.isEmpty() ? int(choices.size()) - 1 : m_Choices.takeFirst();
}

QStringList clsTest_Messages::Texts() const
{
    QStringList texts;
    for (const auto& b : Boxes)
        texts << b.Text;
    return texts;
}

bool Process_Alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the command name, which stands in parentheses and may contain some
    // itself, so the search is for the last one: "12 (a) b) Z 1" leaves "Z 1", a zombie.
    return !line.mid(line.lastIndexOf(')') + 1).trimmed().startsWith('Z');
}

void Kill_Child_Process(qint64 pid)
{
    // Zero and negative ids must stop here, because kill would take them for process groups.
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QDeadlineTimer deadline(10000);
    // waitpid gives 0 while the child still runs, its id once reaped and -1 when there is no such
    // child to wait for; both of the latter end the loop.
    while (::waitpid(pid_t(pid), nullptr, WNOHANG) == 0 && !deadline.hasExpired())
        QThread::msleep(10);
    QVERIFY(!deadline.hasExpired());
}

QString Icon_Letter(Msg_Icon icon)
{
    switch (icon) {
    case Msg_Icon::Critical: return QStringLiteral("C");
    case Msg_Icon::Exclamation: return QStringLiteral("E");
    case Msg_Icon::Information: return QStringLiteral("I");
    case Msg_Icon::Question: return QStringLiteral("Q");
    case Msg_Icon::None: break;
    }
    return QStringLiteral("-");
}

// Must be constructed before the code under test creates its QSettings, since setPath does not
// affect existing objects. Both formats are redirected, so the default native one lands in the
// folder too.
clsTemp_Settings::clsTemp_Settings()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_Dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_Dir.path());
}

clsTemp_Settings::~clsTemp_Settings() = default;

QStringList clsTemp_Settings::Contents() const
{
    QSettings store(m_Dir.path() + QStringLiteral("/Колмирт.ini"), QSettings::IniFormat);
    QStringList values;
    for (const QString& key : store.allKeys())
        values << key + u'=' + store.value(key).toString();
    values.sort();
    return values;
}

void Use_Russian_Locale() { Use_Program_Locale(); }

// Only clsError is caught; other exceptions pass through to the caller. The description is left
// untouched when nothing is thrown.
long Error_Number(const std::function<void()>& call, QString* description)
{
    try {
        call();
    } catch (const clsError& e) {
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return 0;
}

namespace {

QString Xvfb_Program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

}

bool clsVirtual_Display::Available() { return !Xvfb_Program().isEmpty(); }

bool clsVirtual_Display::Start(int first, int last)
{
    const QString xvfb = Xvfb_Program();
    if (xvfb.isEmpty())
        return false;
    // The server ends with the test program: one left running would hold its number, and its
    // lock, for every later run.
    const pid_t parent = getpid();
    // Runs in the child between fork and exec. A parent that died before prctl took effect would
    // send no signal, so a changed parent id ends the child at once. The signal is tied to the
    // thread that started the child, so Start belongs on a thread that lasts.
    m_Process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
    });
    for (int number = first; number < last; ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        m_Process.start(xvfb, {QStringLiteral(":%1").arg(number), QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24")});
        m_Process.waitForStarted();
        // The server is ready once its socket is there and the display's lock names it: a
        // server of another test program may have taken the number a moment before ours,
        // whose socket is then the other's, and ours ends on finding the lock taken.
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
        // The lock file holds the process id as padded text, hence the trimming. An unreadable
        // lock counts as not ours.
        const auto ours = [this, &lock] {
            QFile file(lock);
            return file.open(QIODevice::ReadOnly)
                   && file.readAll().trimmed().toLongLong() == qint64(m_Process.processId());
        };
        QDeadlineTimer deadline(10000);
        // Running() ends the wait early when our server quits over a taken number, so the next
        // number is tried without using up the 10 s.
        while (!deadline.hasExpired() && Running() && !(QFileInfo::exists(socket) && ours()))
            QThread::msleep(20);
        // Checked again because the loop also ends on the deadline or a dead server.
        if (Running() && QFileInfo::exists(socket) && ours()) {
            m_Name = ":" + QByteArray::number(number);
            return true;
        }
        // The process must have ended before the next round, as QProcess does not start while it
        // is running.
        m_Process.kill();
        m_Process.waitForFinished();
    }
    return false;
}

bool clsVirtual_Display::Running() const { return m_Process.state() == QProcess::Running; }

void clsVirtual_Display::Stop()
{
    if (m_Process.state() != QProcess::NotRunning) {
        // Terminating lets the server remove its lock and socket, which would otherwise make the
        // number look taken.
        m_Process.terminate();
        m_Process.waitForFinished(5000);
    }
    m_Name.clear();
}
