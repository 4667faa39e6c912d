/*
 * Limits how long a call into an office process may take and turns a failed call into an error the
 * user can read. Office_Call arms the watchdog of the generation's slot around the call; that
 * watchdog's thread kills the process once the deadline passes. Disarming reports whether it did,
 * which decides between the two messages about a lost office. Caller and thread share the pid, the
 * deadline and the fired mark under one lock.
 */
#include "export/office_parts.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>

#include <QLocale>

#include <csignal>
#include <thread>

namespace css = ::com::sun::star;

void clsWatchdog::Arm(pid_t pid)
{
    std::lock_guard guard(m_Lock);
    if (!m_Thread_Started) {
        std::thread([this] { Run(); }).detach();
        m_Thread_Started = true;
    }
    // Only the outermost Arm sets pid and deadline: a nested call runs on the time left to the
    // outer one, not on a fresh limit.
    if (m_Depth++ > 0)
        return;
    m_Pid = pid;
    m_Deadline = std::chrono::steady_clock::now() + m_Limit;
    m_Fired = false;
    m_Changed.notify_one();
}

bool clsWatchdog::Disarm()
{
    std::lock_guard guard(m_Lock);
    // With two calls nested, the inner Disarm takes the depth from 2 to 1 and leaves the deadline
    // running.
    if (m_Depth > 0 && --m_Depth > 0)
        return false;
    m_Pid = 0;
    m_Changed.notify_one();
    return m_Fired;
}

void clsWatchdog::Set_Limit(std::chrono::milliseconds limit)
{
    std::lock_guard guard(m_Lock);
    m_Limit = limit;
}

std::chrono::milliseconds clsWatchdog::Limit()
{
    std::lock_guard guard(m_Lock);
    return m_Limit;
}

void clsWatchdog::Run()
{
    std::unique_lock lock(m_Lock);
    for (;;) {
        if (m_Pid == 0) {
            m_Changed.wait(lock);
            continue;
        }
        // The clock is read again because a timed-out wait may regain the lock after a new Arm has
        // moved the deadline. Killing under the lock means no kill can follow the outermost
        // Disarm.
        if (m_Changed.wait_until(lock, m_Deadline) == std::cv_status::timeout && m_Pid != 0
            && std::chrono::steady_clock::now() >= m_Deadline) {
            // The call waiting for it then fails at once: its connection breaks.
            kill(m_Pid, SIGKILL);
            m_Fired = true;
            m_Pid = 0;
        }
    }
}

clsWatchdog& Watchdog(int slot)
{
    // Never deleted, since the detached threads use their watchdogs until the process ends.
    static auto* watchdogs = new clsWatchdog[Office_Slots];
    return watchdogs[slot];
}

namespace {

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

// Disarmed on every way out; what it says is asked once the call has ended.
class clsWatch
{
public:
    // A pid of 0 stays unwatched: it marks an idle watchdog, and kill would take it for the whole
    // process group.
    clsWatch(clsWatchdog& dog, pid_t pid) : m_Dog(dog), m_Armed(pid > 0)
    {
        if (m_Armed)
            m_Dog.Arm(pid);
    }
    ~clsWatch() { End(); }
    clsWatch(const clsWatch&) = delete;
    clsWatch& operator=(const clsWatch&) = delete;

    // Whether the office was ended because the call took too long.
    bool End()
    {
        // Disarms once and remembers the answer, so handlers and destructor can ask again without
        // upsetting the depth.
        if (m_Armed) {
            m_Armed = false;
            m_Fired = m_Dog.Disarm();
        }
        return m_Fired;
    }

private:
    clsWatchdog& m_Dog;
    bool m_Armed;
    bool m_Fired = false;
};

}

void Set_Office_Call_Limit(std::chrono::milliseconds limit)
{
    for (int slot = 0; slot < Office_Slots; ++slot)
        Watchdog(slot).Set_Limit(limit);
}

void Office_Call(int generation, long failure_number, const QString& failure_text,
                 const std::function<void()>& call)
{
    clsWatch watch(Watchdog(Slot_Of(generation)), Generation_Pid(generation));
    try {
        call();
        // A call may return normally just after the deadline; its office has been killed all the
        // same, so the generation is given up.
        if (watch.End()) {
            Office_Gone(generation);
            throw Hung_Error();
        }
    } catch (const css::lang::DisposedException&) {
        Office_Gone(generation);
        throw watch.End() ? Hung_Error() : Gone_Error();
    } catch (const css::uno::Exception& e) {
        // The exception counts as the call's own failure only while the office lives; otherwise it
        // is a symptom of the lost process.
        if (watch.End() || !Office_Alive(generation)) {
            Office_Gone(generation);
            throw watch.End() ? Hung_Error() : Gone_Error();
        }
        const QString message = Office_Message(e);
        throw clsError(failure_number, message.isEmpty() ? failure_text : failure_text + QStringLiteral(" (") + message + QLatin1Char(')'),
                       QStringLiteral("LibreOffice"));
    }
}
