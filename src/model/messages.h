#pragma once

#include <QString>
#include <QStringList>

// Every message box and input prompt of the program goes through the one object set here,
// so that tests can answer them and check their texts, buttons, icons and titles.

enum class Msg_Buttons { OK, OK_Cancel, Yes_No, Yes_No_Cancel, Retry_Cancel };
enum class Msg_Icon { None, Critical, Question, Exclamation, Information };
enum class Msg_Answer { OK, Cancel, Yes, No, Retry };
// The files a file box offers: spreadsheets to read (.xlsx, .ods, .xls, .csv), or an .xlsx
// workbook to write.
enum class File_Kind { Table_To_Read, Xlsx_To_Write };

// The title of message boxes that give none of their own.
inline const QString App_Title = QStringLiteral("Vorovededor");

class clsMessages
{
public:
    virtual ~clsMessages() = default;
    virtual Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon,
                               const QString& title) = 0;
    // The typed answer; an empty text when the prompt is cancelled.
    virtual QString Input_Box(const QString& text, const QString& title, const QString& preset) = 0;
    // The folder the user picks, starting in start_folder; an empty text when the choice is
    // cancelled (which is also the answer of an implementation that cannot show one).
    virtual QString Folder_Box(const QString& title, const QString& start_folder);
    // The file the user picks or names, the box starting at `suggested`; an empty text when
    // the choice is cancelled (which is also the answer of an implementation that cannot show
    // one). A file to write is asked about as typed: whether to replace an existing one is
    // Choose_File's question.
    virtual QString File_Box(const QString& title, const QString& suggested, File_Kind kind);
    // The same box as Msg_Box with default_answer on its default button (the one Enter
    // presses) rather than the first; an implementation that has no default button asks as
    // Msg_Box does.
    virtual Msg_Answer Msg_Box_Default(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title,
                                       Msg_Answer default_answer);
    // A box whose buttons are the choices, by their texts, the first the default: the index of
    // the one taken, or -1 when the box is closed without one. An implementation that cannot
    // show one takes the last, which the callers make the way out.
    virtual int Choice_Box(const QString& text, const QStringList& choices, Msg_Icon icon, const QString& title);
};

// The current implementation; until one is set, boxes are written to the error stream and
// answered with their first button.
clsMessages& Messages();
// Sets the implementation (not owned); nullptr restores the default.
void Set_Messages(clsMessages* messages);

Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons = Msg_Buttons::OK,
                   Msg_Icon icon = Msg_Icon::None, const QString& title = App_Title);
QString Input_Box(const QString& text, const QString& title = App_Title, const QString& preset = {});
QString Folder_Box(const QString& title, const QString& start_folder);
// A spreadsheet to read, or an .xlsx workbook to write: the file box, and for a file to write
// its ".xlsx" added when the user typed the name without it, and only after the user has agreed
// (a question with the box's title) to replace a file of that name; No offers the box again.
QString Choose_File(const QString& title, const QString& suggested, File_Kind kind);
Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title,
                   Msg_Answer default_answer);
int Choice_Box(const QString& text, const QStringList& choices, Msg_Icon icon, const QString& title);
