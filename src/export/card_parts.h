#pragma once

#include "export/calc_card.h"
#include "export/card_cells.h"
#include "model/error.h"
#include "model/messages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The parts the costing cards are made of, shared by the card's files: the steps that deal with
// failures, a card worked out and ready to be written, the book of cards and the helper offices.

// Thrown out of a step when the card cannot go on; the user has been told already.
struct Card_Stopped
{
};

// A box shown in the middle of a busy command, with the normal pointer over it.
void Tell(const QString& text, Msg_Icon icon, const QString& title = App_Title);
void Report_Office_Gone(const clsError& e);
QString Failure_Text(const QString& description);

// A step of a card on the program's thread: an error is shown and the card goes on, except
// when the office is gone, which stops the card and drops the session's application so the
// command reports it once.
class clsShown_Step
{
public:
    explicit clsShown_Step(clsCalc_Session& session) : m_Session(session) {}
    void operator()(const std::function<void()>& action) const;

private:
    clsCalc_Session& m_Session;
};

// A step of a card written away from the program's thread, which alone shows boxes: what goes
// wrong is kept for it to tell, and a lost office stops the card.
struct clsHanded_Step
{
    QStringList Messages;
    std::optional<clsError> Gone;
    bool Failed = false;

    void operator()(const std::function<void()>& action);
};

// The session's application; the loss of the office when there is none.
clsSpreadsheet_App& Session_App(clsCalc_Session& session);

QString Card_Template();
// What a card's stored files are named after.
QString Card_Kind();

// A card worked out and ready to be written: everything it needs from the workspace and the
// settings, so that it can be written away from the program's thread.
struct clsCard_Job
{
    clsCard_Sheet Sheet;
    QString Dish_Name;
};

// Writes a card into a new workbook of the template and finishes it (shown or stored, the
// files numbered store_number, 0: the next free number; pdf_wanted and stored as Show takes them).
void Put_Card(clsSpreadsheet_App& app, const clsStep& step, const clsCard_Job& job, int store_number,
              const std::function<bool()>& pdf_wanted = {}, const std::function<void()>& stored = {});

// The card again, on a sheet of its own in the command's book of cards, when one is open.
void Put_Book_Sheet(clsCalc_Session& session, const clsCard_Job& job);

// The helper offices (helper_offices.cpp). The helper that makes the .pdf of a card stored by
// itself is started in the background with the session's application; Write_Card stores the
// card with it when it is there, as Put_Card does otherwise.
void Start_Pdf_App(clsCalc_Session& session);
clsSpreadsheet_App* Ready_Pdf_App(clsCalc_Session& session);
void Put_Card_With_Pdf_App(clsCalc_Session& session, clsSpreadsheet_App& pdf_app, const clsCard_Job& job);
// How many helper offices a command of that many cards is shared with; 0: the session's office
// writes them alone.
int Helper_Count(clsCalc_Session& session, int cards);
// Writes the cards side by side in the session's office and that many helpers.
void Write_Side_By_Side(clsCalc_Session& session, std::vector<clsCard_Job> jobs, int helpers, clsProgress& progress);
