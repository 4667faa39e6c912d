#include "export/card_parts.h"

#include "export/office.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Helper offices: offices without a window that store cards side by side with the session's
// own, one for the .pdf of a card stored by itself, several for a command of many cards.

namespace {

// Whether helper offices may store workbooks for an application made with options: only
// workbooks nobody sees are stored without being shown, and a helper needs cores to spare.
bool Helpers_Allowed(const clsSpreadsheet_Options& options)
{
    return !options.Visible && !options.Store_Folder.trimmed().isEmpty() && QThread::idealThreadCount() >= 4;
}

}

// The helper that makes the .pdf of a card stored one at a time while the session's office
// stores its .xlsx: the two stores are most of a stored card. It is started in the background
// by Start_Excel and used once it is there; until then, or when it fails, the session's office
// makes the .pdf itself.
clsSpreadsheet_App* Ready_Pdf_App(clsCalc_Session& session)
{
    if (session.Pdf_App_Starting.valid()
        && session.Pdf_App_Starting.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        session.Pdf_App = session.Pdf_App_Starting.get();
    return session.Pdf_App.get();
}

void Start_Pdf_App(clsCalc_Session& session)
{
    const clsSpreadsheet_Options& options = session.Options;
    const clsSpreadsheet_Options& started = session.Pdf_Options;
    // Kept from command to command, and left to start, while the settings it was made with
    // stay; a helper whose office was lost has been let go.
    const bool same = started.Visible == options.Visible && started.Store_Folder == options.Store_Folder
                      && started.Office_Folder == options.Office_Folder && started.Call_Limit == options.Call_Limit;
    Ready_Pdf_App(session);
    if (same && (session.Pdf_App || session.Pdf_App_Starting.valid()))
        return;
    if (session.Pdf_App_Starting.valid())
        session.Pdf_App_Starting.wait();
    session.Pdf_App_Starting = {};
    session.Pdf_App.reset();
    session.Pdf_Options = options;
    if (!Helpers_Allowed(options))
        return;
    clsSpreadsheet_Options pdf = options;
    pdf.Office_Slot = 1;
    pdf.Store_Xlsx = false;
    session.Pdf_App_Starting = std::async(std::launch::async, [pdf]() -> std::unique_ptr<clsSpreadsheet_App> {
        try {
            return Create_Spreadsheet_App(pdf);
        } catch (...) {
            return nullptr;
        }
    });
}

// Writes the card in both offices at once: the session's stores the .xlsx, the helper the
// .pdf. The helper says nothing: whatever goes wrong there, the session's office makes the
// .pdf itself, and a .pdf of a card whose .xlsx was not stored is taken away again.
void Put_Card_With_Pdf_App(clsCalc_Session& session, clsSpreadsheet_App& pdf_app, const clsCard_Job& job)
{
    const int number = Reserve_Store_Number(session.Options.Store_Folder, Card_Kind());
    // The session's office waits for the helper's .pdf, not for the helper to close its workbook.
    std::mutex lock;
    std::condition_variable changed;
    bool pdf_made = false;
    bool helper_done = false;
    bool pdf_gone = false;
    std::thread helper([&] {
        clsHanded_Step quiet;
        try {
            Put_Card(pdf_app, std::ref(quiet), job, number, {}, [&] {
                const std::lock_guard guard(lock);
                pdf_made = !quiet.Failed;
                changed.notify_all();
            });
        } catch (...) {
            // The card stopped, or failed in a way of its own: the session's office makes the .pdf.
        }
        const std::lock_guard guard(lock);
        pdf_gone = quiet.Gone.has_value();
        helper_done = true;
        changed.notify_all();
    });
    // Whichever way the card ends, even with the session's office lost.
    struct clsEnd
    {
        std::thread& Helper;
        const QString Pdf;
        bool Xlsx_Stored = false;
        bool& Pdf_Gone;
        clsCalc_Session& Session;
        ~clsEnd()
        {
            if (Helper.joinable())
                Helper.join();
            if (!Xlsx_Stored)
                QFile::remove(Pdf);
            if (Pdf_Gone)
                Session.Pdf_App.reset();
        }
    } end{helper, Store_Base(session.Options.Store_Folder, Card_Kind(), number) + QStringLiteral(".pdf"), false,
          pdf_gone, session};
    Put_Card(Session_App(session), clsShown_Step(session), job, number, [&] {
        end.Xlsx_Stored = true;
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return pdf_made || helper_done; });
        return !pdf_made;
    });
}

// A helper costs about a second to start and some 200 MB, so one is only taken for every
// eight cards, and two cores are left for each office.
int Helper_Count(clsCalc_Session& session, int cards)
{
    // Only cards stored one by one can be written away from the session's office.
    if (!session.App || !Helpers_Allowed(session.Options) || session.App->Book_Open())
        return 0;
    return std::max(0, std::min({Office_Slots - 1, QThread::idealThreadCount() / 2 - 1, cards / 8}));
}

namespace {

// Cards written side by side: the session's application and those of the helpers each take
// the next card of the queue until it is empty or the command is stopped or an office is lost.
// Only the program's thread shows messages: the helpers hand theirs over.
class clsSide_By_Side
{
public:
    clsSide_By_Side(clsCalc_Session& session, std::vector<clsCard_Job> jobs, int helpers, clsProgress& progress)
        : m_Session(session), m_Jobs(std::move(jobs)), m_Progress(progress), m_Base_Name(Card_Kind())
    {
        m_Running = 1 + helpers;
        std::vector<std::thread> threads;
        threads.emplace_back([this] { Work(m_Session.App.get(), 0); });
        for (int slot = 1; slot <= helpers; ++slot)
            threads.emplace_back([this, slot] { Work(nullptr, slot); });
        Follow();
        for (std::thread& thread : threads)
            thread.join();
        if (m_Gone) {
            Report_Office_Gone(*m_Gone);
            if (m_Gone_Slot == 0)
                m_Session.App.reset();
        }
    }

private:
    // One office's thread. A helper whose office does not start leaves the cards to the others.
    void Work(clsSpreadsheet_App* app, int slot)
    {
        std::unique_ptr<clsSpreadsheet_App> own;
        if (!app) {
            clsSpreadsheet_Options options = m_Session.Options;
            options.Office_Slot = slot;
            try {
                own = Create_Spreadsheet_App(options);
            } catch (...) {
            }
            app = own.get();
        }
        while (app && Write_Next(*app, slot)) {
        }
        // A helper's workbooks are closed where they were made.
        own.reset();
        const std::lock_guard guard(m_Lock);
        --m_Running;
        m_Changed.notify_all();
    }

    // Writes the next card of the queue; false when there is none to write or the office is lost.
    bool Write_Next(clsSpreadsheet_App& app, int slot)
    {
        const clsCard_Job* job = nullptr;
        int number = 0;
        {
            const std::lock_guard guard(m_Lock);
            if (m_Stop || m_Next == m_Jobs.size())
                return false;
            job = &m_Jobs[m_Next++];
            // Taken with the card, so the files are numbered in the order of the cards.
            number = Reserve_Store_Number(m_Session.Options.Store_Folder, m_Base_Name);
        }
        clsHanded_Step step;
        try {
            Put_Card(app, std::ref(step), *job, number);
        } catch (const Card_Stopped&) {
        }
        const std::lock_guard guard(m_Lock);
        m_Messages << step.Messages;
        if (step.Gone) {
            // The first loss is the one told; the command ends with it.
            if (!m_Gone) {
                m_Gone = step.Gone;
                m_Gone_Slot = slot;
            }
            m_Stop = true;
            m_Changed.notify_all();
            return false;
        }
        ++m_Finished;
        m_Changed.notify_all();
        return true;
    }

    // The program's thread: tells what the offices hand over and counts the finished cards.
    void Follow()
    {
        int counted = 0;
        for (;;) {
            QStringList messages;
            int finished = 0;
            bool running = true;
            {
                std::unique_lock lock(m_Lock);
                m_Changed.wait(lock, [&] { return !m_Messages.isEmpty() || m_Finished > counted || m_Running == 0; });
                messages.swap(m_Messages);
                finished = m_Finished;
                running = m_Running > 0;
            }
            for (const QString& text : messages)
                Tell(text, Msg_Icon::Critical);
            for (; counted < finished; ++counted) {
                if (!m_Stopped_By_User && !m_Progress.Step()) {
                    m_Stopped_By_User = true;
                    const std::lock_guard guard(m_Lock);
                    m_Stop = true;
                }
            }
            if (!running)
                return;
        }
    }

    clsCalc_Session& m_Session;
    const std::vector<clsCard_Job> m_Jobs;
    clsProgress& m_Progress;
    const QString m_Base_Name;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    size_t m_Next = 0;
    int m_Finished = 0;
    int m_Running = 0;
    bool m_Stop = false;
    bool m_Stopped_By_User = false;
    QStringList m_Messages;
    std::optional<clsError> m_Gone;
    int m_Gone_Slot = 0;
};

}

void Write_Side_By_Side(clsCalc_Session& session, std::vector<clsCard_Job> jobs, int helpers, clsProgress& progress)
{
    clsSide_By_Side(session, std::move(jobs), helpers, progress);
}

bool Pdf_Made_Beside(clsCalc_Session& session)
{
    return Ready_Pdf_App(session) != nullptr;
}

int Card_Offices(int cards, clsCalc_Session& session)
{
    return 1 + Helper_Count(session, cards);
}
