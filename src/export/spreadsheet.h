#pragma once

#include <QString>
#include <QVariant>

#include <functional>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// The spreadsheet operations the exports rely on, over one application object. Each
// operation works on the active sheet of the workbook opened last. Rows and columns are
// 1-based as the user sees them (row 8, column 1 is A8); a column may be given by number
// or by letters ("J", "AB"). Failures are thrown as clsError with a description the user
// can read.

// Edges of a selection, numbered as the border routines name them.
enum class Border_Edge { Left = 7, Top = 8, Bottom = 9, Right = 10, Inside_Horizontal = 12 };

// Line style, weight and colour index values of the border routines.
namespace Border {
constexpr int Continuous = 1;
constexpr int Thin = 2;
constexpr int Medium = -4138;
constexpr int Thick = 4;
constexpr int Color_Automatic = -4105;
}

// A rectangle of cells, 1-based, both corners included.
struct clsCell_Area
{
    int First_Row = 1;
    int First_Column = 1;
    int Last_Row = 1;
    int Last_Column = 1;
    bool operator==(const clsCell_Area&) const = default;
};

// One cell of a block write, with its value as Set_Cell_Value takes it.
struct clsCell_Write
{
    int Row = 1;
    int Column = 1;
    QVariant Value;
};

// The rectangles a block write goes in: together they hold every cell to write, each once, and
// besides them only cells that are free (the others keep their contents, so they must stay
// out). As few as the two ways of gathering (by rows of the same columns, by columns of the
// same rows) give. cells holds no cell twice.
std::vector<clsCell_Area> Block_Areas(const std::vector<std::pair<int, int>>& cells,
                                      const std::function<bool(int row, int column)>& free);

class clsSpreadsheet_App
{
public:
    virtual ~clsSpreadsheet_App() = default;

    // Makes a new, untitled workbook from a template file; it becomes the active one. kind
    // names its stored files ("menu" gives menu_001.xlsx); empty: the template's name.
    // store_number is the number its files take, reserved by Reserve_Store_Number; 0: the next
    // free one when the workbook is stored.
    virtual void Open_Workbook(const QString& template_path, const QString& kind = {}, int store_number = 0) = 0;

    // A text beginning with "=" is entered as a formula, any other text as text, a number
    // as a number; a null value empties the cell.
    virtual void Set_Range_Value(const QString& address, const QVariant& value) = 0;
    virtual void Set_Cell_Value(int row, int column, const QVariant& value) = 0;
    virtual void Set_Cell_Value(int row, const QString& column, const QVariant& value) = 0;
    virtual QVariant Cell_Value(int row, int column) = 0;
    virtual QVariant Cell_Value(int row, const QString& column) = 0;
    // The formula text of a cell ("=..." for a formula, the value's text otherwise).
    virtual QString Cell_Formula(const QString& address) = 0;

    // Writes many cells at once, each as Set_Cell_Value writes it: the cells are gathered into
    // rectangles that hold no other cell with contents (Block_Areas), and each rectangle takes
    // one call into the office. A cell given twice takes its last value. A rectangle that fails
    // does not keep the others from being written; the first failure is thrown at the end.
    virtual void Set_Cell_Values(const std::vector<clsCell_Write>& cells) = 0;
    // The rectangle an address names ("F4", "A8:L12", "$C$5").
    virtual clsCell_Area Area(const QString& address) = 0;

    virtual void Set_Bold(const QString& address, bool bold) = 0;
    virtual void Set_Italic(const QString& address, bool italic) = 0;
    // Centres the range's contents horizontally in their cells.
    virtual void Set_Centred(const QString& address) = 0;
    // Bold and italic (nothing: left as it is) of every cell of the areas, in one call.
    virtual void Set_Font(const std::vector<clsCell_Area>& areas, std::optional<bool> bold,
                          std::optional<bool> italic) = 0;

    // The number format of every cell of the areas, in one call: a format code as the office's
    // Russian locale writes it ("0,000\" кг\"").
    virtual void Set_Number_Format(const std::vector<clsCell_Area>& areas, const QString& format) = 0;

    // The absolute address text of a cell, such as "$A$8".
    virtual QString Cell_Address(int row, int column) = 0;
    virtual QString Cell_Address(int row, const QString& column) = 0;

    virtual void Select_Range(const QString& address) = 0;
    // Sets one edge of the current selection.
    virtual void Set_Selection_Border(Border_Edge edge, int line_style, int weight, int color_index) = 0;
    // Sets several edges of the current selection alike, in one call.
    virtual void Set_Selection_Borders(const std::vector<Border_Edge>& edges, int line_style, int weight,
                                       int color_index) = 0;

    // Ends the filling of the active workbook: shows the application with it to the user,
    // or stores it when the application is set up to store workbooks. pdf_wanted, when given,
    // is asked after a workbook's .xlsx is stored, and false spares its .pdf (another office
    // has made it); stored, when given, is told once a workbook's files are stored, before the
    // workbook is closed.
    virtual void Show(const std::function<bool()>& pdf_wanted = {}, const std::function<void()>& stored = {}) = 0;

    // One workbook of many sheets, beside the single workbooks, kept while a command runs:
    // Open_Book makes it from a template, each Add_Book_Sheet makes a new sheet of it, a copy
    // of the template's, named name, which the writes then go to until the next Open_Workbook
    // or Add_Book_Sheet, and Finish_Book stores it (it is not shown) as kind_NNN.xlsx and
    // .pdf, its sheets in their order, and closes it. Without a store folder there is no book.
    virtual void Open_Book(const QString& template_path, const QString& kind) = 0;
    virtual void Add_Book_Sheet(const QString& name) = 0;
    virtual void Finish_Book() = 0;
    virtual bool Book_Open() const = 0;
};

// The column number of column letters ("A" is 1, "J" is 10, "AA" is 27); 0 when the text
// is not made of Latin letters.
int Column_Number(const QString& letters);

// Error numbers of the office connection.
namespace Err {
constexpr long Office_Not_Started = 68001;   // the office could not be started or reached
constexpr long Office_Gone = 68002;          // the office ended or the connection broke mid-work
constexpr long Not_A_Spreadsheet = 68003;    // a template that the office cannot read
}

struct clsSpreadsheet_Options
{
    // Show each finished workbook to the user in a Calc window.
    bool Visible = true;
    // When not empty, each finished workbook is also stored here as .xlsx and .pdf, named
    // after its kind or template with a running number ("calc_001.xlsx").
    QString Store_Folder;
    // The folder of the office's program files; empty for the installed office. Used when
    // the office is started, which happens once per run.
    QString Office_Folder;
    // How long a new office is waited for.
    std::chrono::milliseconds Start_Limit{30000};
    // How long one call into the running office may take: an office that does not answer
    // within it is ended, the export stops with one message and the next starts a new office.
    std::chrono::milliseconds Call_Limit{30000};
    // The office the application works in (Office_Link): 0 is the program's own, the others
    // are helpers that store workbooks side by side with it.
    int Office_Slot = 0;
    // False: only the .pdf is stored, for a helper making the PDF of a workbook whose .xlsx
    // another office stores.
    bool Store_Xlsx = true;
};

// Takes the next free number for the stored files of a workbook named base_name in folder
// (base_name_NNN.xlsx and .pdf), counting on from the last number taken in this run; the
// number is not given again in this run. Safe to call from several threads.
int Reserve_Store_Number(const QString& folder, const QString& base_name);

// The stored files of a workbook without their suffix: folder/base_name_NNN.
QString Store_Base(const QString& folder, const QString& base_name, int number);

// A new application object on the program's office, which is started on first use and
// stays for the rest of the run. Throws clsError Office_Not_Started when it cannot be had.
std::unique_ptr<clsSpreadsheet_App> Create_Spreadsheet_App(const clsSpreadsheet_Options& options);

// Whether a display is present to show workbooks on.
bool Display_Present();
