#pragma once

#include <QString>
#include <exception>

// An error raised by the engine or by a list operation and passed on to the caller.
// It carries the number and the description the user is shown in the standard error box.
class clsError : public std::exception
{
public:
    clsError(long number, QString description, QString source = {});

    long Number() const { return m_Number; }
    const QString& Description() const { return m_Description; }
    // Where the error was raised (module or engine name); may be empty.
    const QString& Source() const { return m_Source; }

    const char* what() const noexcept override { return m_What.constData(); }

private:
    long m_Number;
    QString m_Description;
    QString m_Source;
    QByteArray m_What;
};

// Error numbers the program tests or raises itself.
namespace Err {
constexpr long No_Current_Record = 3021;     // engine: no current record
constexpr long Invalid_Argument = 5;         // list: index or key not found
constexpr long Subscript_Out_Of_Range = 9;   // list: position out of range
constexpr long Type_Mismatch = 13;           // a text that is not a number
constexpr long Key_Already_Used = 457;       // list: key already associated with an element
constexpr long Settings_Not_Saved = 75;      // the settings file could not be written
}

// The error of one of the numbers above that the program raises itself, described in Russian
// as the user reads it in the error box (the number stays as it is).
clsError Program_Error(long number);
