/*
 * Plays one run of the program without a user. Run_Exit_Check puts in a message object that
 * answers by itself and queues a handler for the event loop. The handler fills slot 1 of
 * Menu_Dishes, has the card made through Excel_App, reports the office's process id, may kill that
 * process, and closes the windows. The id is read and printed before the kill, while the
 * connection still stands.
 */
#include "export/exit_check.h"

#include "export/calc_card.h"
#include "export/office.h"
#include "model/messages.h"
#include "model/workspace.h"

#include <QDate>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

class clsPrinted_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(text));
        switch (buttons) {
        case Msg_Buttons::Yes_No:
        case Msg_Buttons::Yes_No_Cancel: return Msg_Answer::Yes;
        case Msg_Buttons::Retry_Cancel: return Msg_Answer::Retry;
        default: return Msg_Answer::OK;
        }
    }
    QString Input_Box(const QString& text, const QString&, const QString& preset) override
    {
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(text));
        return preset;
    }
};

void Make_Card()
{
    // Slot 1 has to exist before Set stores the lines there; a longer array keeps its size.
    if (Menu_Dishes.Upper() < 1)
        Menu_Dishes.Resize(1);
    auto lines = std::make_shared<colBludo>();
    auto line = lines->Add()->clsProds();
    line->FullName = QStringLiteral("Картофель");
    line->NameND = QStringLiteral("Картофельное пюре");
    line->out = QStringLiteral("200");
    line->Brutto = 0.25;
    line->En = 5;
    Menu_Dishes.Set(1, lines);
    if (!Start_Excel())
        return;
    Preview_Calc(1, QDate::currentDate(), 10, QStringLiteral("1"));
}

void Lose_Office(pid_t office)
{
    // An id of 0 means no office is connected, and kill with 0 would signal this program's own
    // process group.
    if (office <= 0)
        return;
    ::kill(office, SIGKILL);
    // Signal 0 only asks whether the id exists. An ended child keeps its id until it is reaped, so
    // the wait has a limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::kill(office, 0) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}

void Run_Exit_Check()
{
    const QByteArray check = qgetenv("KOLMIRT_EXIT_CHECK");
    if (check.isEmpty())
        return;
    // Static, because the messages are used by the handler after this function has returned.
    static clsPrinted_Messages messages;
    Set_Messages(&messages);
    QTimer::singleShot(0, [check] {
        Make_Card();
        const pid_t office = Office_Process_Id();
        std::printf("office %lld\n", static_cast<long long>(office));
        // Standard output into a pipe is buffered, so without the flush the reader could wait for
        // the id.
        std::fflush(stdout);
        if (check == "office-gone")
            Lose_Office(office);
        for (QWindow* window : QGuiApplication::topLevelWindows())
            window->close();
    });
}
