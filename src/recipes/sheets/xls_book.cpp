/*
 * Reads the sheets of an .xls workbook through FreeXL. Read_Xls opens the file in a clsXls_Handle,
 * refuses one with a password, then selects each sheet in turn and copies its cells through
 * Cell_Of. FreeXL's result codes go through Check, whose exception Read_Sheet_Book turns into the
 * message for the user.
 */
#include "recipes/sheets/sheet_readers.h"

#include <freexl.h>

#include <QDate>
#include <QFile>

#include <stdexcept>

namespace {

// The workbook open in FreeXL, closed however the reading ends.
class clsXls_Handle
{
public:
    explicit clsXls_Handle(const QString& path)
    {
        // The constructor keeps the result instead of throwing, because a destructor does not run
        // for an object whose constructor threw, and a handle already set would stay open.
        m_Result = freexl_open(QFile::encodeName(path).constData(), &m_Handle);
    }
    ~clsXls_Handle()
    {
        if (m_Handle)
            freexl_close(m_Handle);
    }
    // A copy would close the same handle a second time.
    clsXls_Handle(const clsXls_Handle&) = delete;
    clsXls_Handle& operator=(const clsXls_Handle&) = delete;

    int Result() const { return m_Result; }
    const void* Get() const { return m_Handle; }

private:
    const void* m_Handle = nullptr;
    int m_Result = FREEXL_OK;
};

// The exception has an empty text on purpose of the wording: Read_Sheet_Book then writes its
// general sentence without a reason.
void Check(int result)
{
    if (result != FREEXL_OK)
        throw std::runtime_error(std::string());
}

Sheet_Cell Cell_Of(const FreeXL_CellValue& value)
{
    Sheet_Cell cell;
    switch (value.type) {
    case FREEXL_CELL_INT:
        cell.Type = Sheet_Cell::Kind::Number;
        cell.Number = value.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        cell.Type = Sheet_Cell::Kind::Number;
        cell.Number = value.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        cell.Type = Sheet_Cell::Kind::Text;
        // The text is copied into the QString, so the cell does not depend on FreeXL's memory
        // after the workbook is closed.
        cell.Text = QString::fromUtf8(value.value.text_value);
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        // Dates as the other readers give them: "dd.mm.yyyy".
        const QString text = QString::fromUtf8(value.value.text_value);
        // The first ten characters hold the date: "2024-03-05 13:30:00" becomes "05.03.2024",
        // without the time. A text that does not parse as a date is kept whole.
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        cell.Type = Sheet_Cell::Kind::Text;
        cell.Text = date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : text;
        break;
    }
    // Other types leave the cell empty.
    default: break;
    }
    return cell;
}

}

QList<Sheet_Table> Sheets::Read_Xls(const QString& path, const QString& name)
{
    clsXls_Handle xls(path);
    Check(xls.Result());
    unsigned int password = 0;
    Check(freexl_get_info(xls.Get(), FREEXL_BIFF_PASSWORD, &password));
    if (password != FREEXL_BIFF_PLAIN)
        Refuse(QStringLiteral("Файл «%1» защищён паролем.").arg(name));
    unsigned int count = 0;
    Check(freexl_get_info(xls.Get(), FREEXL_BIFF_SHEET_COUNT, &count));
    QList<Sheet_Table> book;
    for (unsigned short index = 0; index < count; ++index) {
        Sheet_Table table;
        const char* sheet_name = nullptr;
        Check(freexl_get_worksheet_name(xls.Get(), index, &sheet_name));
        table.Sheet_Name = QString::fromUtf8(sheet_name);
        // FreeXL gives dimensions and cell values for the active sheet, so the selection must come
        // before both calls.
        Check(freexl_select_active_worksheet(xls.Get(), index));
        unsigned int rows = 0;
        unsigned short columns = 0;
        Check(freexl_worksheet_dimensions(xls.Get(), &rows, &columns));
        table.Rows.resize(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            // A row holds its cells up to its last filled one only: the sheet's dimensions may
            // be far larger than what it fills.
            auto& cells = table.Rows[r];
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                Check(freexl_get_cell_value(xls.Get(), r, c, &value));
                // A skipped cell adds nothing to the row. If only columns 0 and 3 are filled, the
                // row grows to one cell and then to four, and the two between are empty cells made
                // by the resize.
                if (value.type == FREEXL_CELL_NULL)
                    continue;
                // Room is set aside at the first filled cell, so a row without any takes no memory
                // for cells and a filled one is not moved as it grows.
                if (cells.empty())
                    cells.reserve(columns);
                cells.resize(std::size_t(c) + 1);
                cells[c] = Cell_Of(value);
            }
        }
        book.append(std::move(table));
    }
    return book;
}
