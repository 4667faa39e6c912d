#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The connection layer: all reading and writing of the three database files goes through
// these operations. It keeps one connection per file (numbered from 1 in the order of
// opening), one open record set per connection and a current connection. The data folder
// is Bases_Dir + "/" + Data_Subdir (shared values); when the settings put the bases on a
// server (data/engine.h), each connection is its base's schema there instead of its file.
//
// Query texts use the program's SQL dialect: SELECT lists and *, DISTINCT, Max(), several
// tables in FROM joined in WHERE, texts in single quotes and LIKE patterns with "*" and
// "?" as wildcards (case-insensitive, Cyrillic included). Every value that comes from data
// or from the user is passed in `params` and bound to a "?" placeholder.
//
// Engine errors that an operation passes on are thrown as clsError with the engine's
// number and a Russian description (3021 "no current record" among them); for errors of
// SQLite the engine's own text follows in brackets. Open_Query, Rec_Count and Rec_Position
// report none of them as "no current record": a set without rows or without a current
// record is told by Current_Position and the results.
//
// Every connection waits a few seconds for a lock that another program or copy holds before
// it gives up with the busy error (20005). A file or folder that cannot be written (a
// read-only share, a file marked read-only) is opened read-only: everything can be read, and
// each write fails with the read-only error (20008).
//
// Set_Field converts the value to the type declared for the field's column: a number field
// takes numbers and texts that are numbers with "," or "." as the decimal separator (a
// whole-number field rounds half to even), a date field dates and texts "dd.mm.yyyy" or ISO
// dates; an empty text there stores null. Anything else is refused with error 3421 and
// nothing is set. A text field takes numbers as texts in the program's number format and
// dates as "dd.mm.yyyy".

// Errors of the SQLite engine are numbered from this offset plus its primary result code
// (20005: busy; 20008: attempt to write a read-only database; 20026: not a database).
inline constexpr long Engine_Error_Offset = 20000;

// A field of the current record, read by its value.
class clsField
{
public:
    clsField() = default;
    explicit clsField(QVariant value) : m_Value(std::move(value)) {}
    // The value: a text, a number or null.
    const QVariant& Value() const { return m_Value; }

private:
    QVariant m_Value;
};

void Init_Base_List();
void Connect_Base(const QString& file_name, const QString& source);
void Set_Active_Base(const QString& connection);
void Open_Query(const QString& query, const QVariantList& params = {});

clsField Get_Field(const QString& name);
// The field of every record of the current record set, in its order, as text (null as empty),
// read at once, however many records it holds; the current record stays as it was.
QStringList Field_Texts(const QString& name);
void Set_Field(const QString& name, const QVariant& value);
void Rec_Edit();
void Rec_AddNew();
void Rec_Update();
void Rec_Delete();

void Move_First();
void Move_Last();
void Move_Next();
void Move_Prev();
void Move_To(int n, int mode);
void Find_First(const QString& criterion, const QVariantList& params = {});
// True when the last Find_First on the current record set found nothing; the set then has
// no current record.
bool No_Match();

int Rec_Count();
int Rec_Position();
// The layer's one position value, shared by all connections.
int Current_Position();
// Whether connection n (numbered as for Set_Active_Base) is open read-only because its file
// or folder cannot be written; false when there is no such connection.
bool Read_Only_Base(int connection);

// Type code 10 is text.
void Add_Table_Field(const QString& field_name, const QString& table_name, int type_code, bool allow_zero_length);
bool flExist(const QString& field_name);
void Show_Base_Error(const QString& text);
QString Base_Name_By_Table(const QString& table_name);

// Runs a statement that returns no rows (INSERT, UPDATE, DELETE, CREATE) on the current
// connection; engine errors are thrown.
void Execute_Sql(const QString& statement, const QVariantList& params = {});

// Writes that belong together go through the guard bound to a connection's handle,
// clsTransaction (data/transaction.h); reads through data/read_rows.h.
