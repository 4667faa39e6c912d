#pragma once

#include "export/spreadsheet.h"
#include "model/progress.h"

#include <QDate>
#include <QString>

#include <future>
#include <memory>
#include <vector>

// The spreadsheet application of the export commands with what goes with it: the options it
// was made with and the helper office that makes the .pdf of a card beside it. The program has
// one (Calc_Session); a test may work on one of its own, which it releases before the offices
// end.
struct clsCalc_Session
{
    // Renewed by each Start_Excel; empty before it and once the office was lost.
    std::unique_ptr<clsSpreadsheet_App> App;
    // What App was made with; the helpers' are made alike.
    clsSpreadsheet_Options Options;
    // The helper that makes the .pdf of a card stored by itself, once it has started, and its
    // start in the background with the options it was started with.
    std::unique_ptr<clsSpreadsheet_App> Pdf_App;
    std::future<std::unique_ptr<clsSpreadsheet_App>> Pdf_App_Starting;
    clsSpreadsheet_Options Pdf_Options;

    // Lets go of the application and of the helper, waiting for a helper still starting.
    void Release();
};

// The program's session, released when the offices end.
clsCalc_Session& Calc_Session();

// The program's application, as the tests and the benchmarks name it.
inline std::unique_ptr<clsSpreadsheet_App>& Excel_App = Calc_Session().App;

// Replaces the session's application by a new application object (one more try on failure).
// When both tries fail the user is told and the result is false: the export command then stops.
bool Start_Excel(clsCalc_Session& session = Calc_Session());

// Writes the costing card of the dish whose product lines are in slot lngBl of Menu_Dishes
// into a new workbook made from the costing template and shows it (and, while a book of cards
// is open, onto a new sheet of the book as well). The cells go in by blocks, a few calls into
// the office for the whole card. When the office is lost on the way the user is told once,
// the session's application is dropped, and later cards of the same command do nothing until
// Start_Excel is called again.
void Preview_Calc(int lngBl, const QDate& datDate, double dDopNac, const QString& sNumRaskl,
                  clsCalc_Session& session = Calc_Session());

// One card of a command: the dish's slot of Menu_Dishes, its markup, its card number, and the
// dish's nutrition per portion as the row under its output says it (empty: no such row).
struct clsCard_Order
{
    int Slot = 0;
    double SV = 0;
    QString Number;
    QString Nutrition;
};
// The same as Preview_Calc, for one card of a command.
void Preview_Calc(const clsCard_Order& card, const QDate& date, clsCalc_Session& session = Calc_Session());

// Makes the cards in order as Preview_Calc does, with the progress shown (a step a card); a
// lost office or a stop ends the run. When the workbooks are only stored (no display,
// "Export_Folder" set) and no book of cards is open, a command of many cards is shared with
// helper offices that store cards side by side with the program's own: the files keep the
// order of the cards, the messages are those of single cards, and a stop ends the command once
// the cards being written are done.
void Preview_Calcs(const std::vector<clsCard_Order>& cards, const QDate& date, clsProgress& progress,
                   clsCalc_Session& session = Calc_Session());

// Whether the next card stored by itself would have its .pdf made beside by a helper office:
// without a display, with "Export_Folder" set, on a machine of four cores or more, once the
// helper Start_Excel starts in the background is there.
bool Pdf_Made_Beside(clsCalc_Session& session = Calc_Session());

// The offices Preview_Calcs would write that many cards with now: the session's own and its
// helpers (none when the cards are shown, a book is open or the machine has few cores).
int Card_Offices(int cards, clsCalc_Session& session = Calc_Session());

// The book of cards of a command that makes many: when the setting "Cards_One_Book" of section
// "Documents" is "1" and the workbooks are stored ("Export_Folder"), Begin_Card_Book makes one
// workbook from the costing template, every card made after it gets a sheet of its own there
// as well, and End_Card_Book stores it as one workbook and one PDF of all the cards. A failure
// is told in a box; the single cards are made all the same.
void Begin_Card_Book(clsCalc_Session& session = Calc_Session());
void End_Card_Book(clsCalc_Session& session = Calc_Session());

// The formula that shows a text exactly as written (="200/10"), embedded quotes doubled.
QString Text_Formula(const QString& text);
