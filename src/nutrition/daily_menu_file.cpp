/*
 * Builds one day's menu as an xlsx workbook with libxlsxwriter. The book is written to a temporary
 * file beside the target and takes the target's name only after it has been closed without an
 * error. The sheet wrapper turns the library's error codes into exceptions, so a failed cell ends
 * the whole writing, and the handler removes the temporary file. Dish rows go down in the order
 * given while two running sums, one for the meal and one for the day, feed the total rows.
 */
#include "nutrition/daily_menu_file.h"

#include "model/error.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace {

[[noreturn]] void Refuse(const QString& path, const QString& reason)
{
    throw clsError(0, QStringLiteral("Файл «%1» не удалось записать: %2.").arg(QFileInfo(path).fileName(), reason));
}

// The book being written, closed (and so written) whatever happens.
class clsBook
{
public:
    // The library writes the file when the book is closed, so most disk errors show up in Close
    // and not here. A throw from this constructor skips the destructor, which is right as there is
    // no book to close.
    explicit clsBook(const QString& path) : m_Path(path), m_Book(workbook_new(QFile::encodeName(path).constData()))
    {
        if (!m_Book)
            Refuse(path, QStringLiteral("файл не создан"));
    }
    // Finds a book still open only when an exception came before Close. Closing then frees the
    // library's memory and leaves a partial file for the caller to remove; the error code is
    // dropped because a destructor must not throw.
    ~clsBook()
    {
        if (m_Book)
            workbook_close(m_Book);
    }
    clsBook(const clsBook&) = delete;
    clsBook& operator=(const clsBook&) = delete;

    lxw_workbook* Get() const { return m_Book; }
    void Close()
    {
        // The library frees the book even when closing fails, so the pointer is cleared before
        // Refuse throws; otherwise the destructor would close it a second time.
        const lxw_error error = workbook_close(m_Book);
        m_Book = nullptr;
        if (error != LXW_NO_ERROR)
            Refuse(m_Path, QString::fromUtf8(lxw_strerror(error)));
    }

private:
    QString m_Path;
    lxw_workbook* m_Book;
};

// Borrows the worksheet, which belongs to the book and dies with it: no call may follow
// clsBook::Close.
class clsSheet
{
public:
    clsSheet(lxw_worksheet* sheet, const QString& path) : m_Sheet(sheet), m_Path(path) {}

    void Text(int row, int col, const QString& text, lxw_format* format = nullptr)
    {
        if (!text.isEmpty())
            Check(worksheet_write_string(m_Sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format));
    }
    void Number(int row, int col, double value, lxw_format* format)
    {
        Check(worksheet_write_number(m_Sheet, lxw_row_t(row), lxw_col_t(col), value, format));
    }
    // The cell holds a serial day number (5 January 2024 is 45296), so it reads as a date only
    // through a date format.
    void Date(int row, int col, const QDate& date, lxw_format* format)
    {
        lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0};
        Check(worksheet_write_datetime(m_Sheet, lxw_row_t(row), lxw_col_t(col), &value, format));
    }

private:
    void Check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            Refuse(m_Path, QString::fromUtf8(lxw_strerror(error)));
    }

    lxw_worksheet* m_Sheet;
    QString m_Path;
};

// Filled by position in Write_Daily_Menu_File: the order of members must match the order of the
// Format calls there. The formats belong to the book.
struct clsFormats
{
    lxw_format* Bold;
    lxw_format* Date;
    lxw_format* Money;
    lxw_format* Grams;
    lxw_format* Whole;
    lxw_format* Total_Money;
    lxw_format* Total_Grams;
    lxw_format* Total_Whole;
};

lxw_format* Format(lxw_workbook* book, const char* number, bool bold)
{
    lxw_format* format = workbook_add_format(book);
    if (number)
        format_set_num_format(format, number);
    if (bold)
        format_set_bold(format);
    return format;
}

// Dish rows and total rows share these columns (counted from 0), so the sums stand under their
// figures. Whole comes before grams here but after it in clsFormats, and the compiler cannot tell
// them apart.
void Figures(clsSheet& sheet, int row, double price, const clsNutrition& n, lxw_format* money, lxw_format* whole,
             lxw_format* grams)
{
    sheet.Number(row, 5, price, money);
    sheet.Number(row, 6, n.Kcal, whole);
    sheet.Number(row, 7, n.P, grams);
    sheet.Number(row, 8, n.F, grams);
    sheet.Number(row, 9, n.C, grams);
    sheet.Text(row, 10, No_Nutrition_Text(n.Missing));
}

}

QString Daily_File_Name(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-sm.xlsx"); }

void Write_Daily_Menu_File(const QString& path, const clsDaily_Menu& menu)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    try {
        clsBook book(part);
        lxw_worksheet* ws = workbook_add_worksheet(book.Get(), "1");
        if (!ws)
            Refuse(path, QStringLiteral("лист не создан"));
        // Gets the final path, not the temporary one, so that a refusal names the file the user
        // asked for.
        clsSheet sheet(ws, path);
        const clsFormats f{Format(book.Get(), nullptr, true),   Format(book.Get(), "dd.mm.yyyy", false),
                           Format(book.Get(), "0.00", false),   Format(book.Get(), "0.0", false),
                           Format(book.Get(), "0", false),      Format(book.Get(), "0.00", true),
                           Format(book.Get(), "0.0", true),     Format(book.Get(), "0", true)};
        worksheet_set_column(ws, 0, 2, 12, nullptr);
        worksheet_set_column(ws, 3, 3, 40, nullptr);
        worksheet_set_column(ws, 4, 9, 12, nullptr);
        worksheet_set_column(ws, 10, 10, 40, nullptr);

        sheet.Text(0, 0, QStringLiteral("Школа"), f.Bold);
        sheet.Text(0, 1, menu.School);
        sheet.Text(0, 3, QStringLiteral("Отд./корп"), f.Bold);
        sheet.Text(0, 4, menu.Department);
        sheet.Text(0, 7, QStringLiteral("День"), f.Bold);
        if (menu.Date.isValid())
            sheet.Date(0, 8, menu.Date, f.Date);
        const char* heading[] = {"Прием пищи", "Раздел", "№ рец.", "Блюдо", "Выход, г", "Цена",
                                 "Калорийность", "Белки", "Жиры", "Углеводы", "Примечание"};
        for (int col = 0; col < int(std::size(heading)); ++col)
            sheet.Text(2, col, QString::fromUtf8(heading[col]), f.Bold);

        // Rows count from 0 here: 3 is row 4 of the sheet.
        int row = 3;
        double meal_price = 0;
        double day_price = 0;
        clsNutrition meal;
        clsNutrition day;
        // Writes the total at the current row, steps past it and clears the meal's sums only; the
        // day's sums run on.
        const auto meal_total = [&](const QString& name) {
            sheet.Text(row, 0, name, f.Bold);
            sheet.Text(row, 3, QStringLiteral("Итого"), f.Bold);
            Figures(sheet, row, meal_price, meal, f.Total_Money, f.Total_Whole, f.Total_Grams);
            ++row;
            meal_price = 0;
            meal = {};
        };
        for (std::size_t i = 0; i < menu.Rows.size(); ++i) {
            const clsDaily_Row& dish = menu.Rows[i];
            sheet.Text(row, 0, dish.Meal);
            sheet.Text(row, 1, dish.Section);
            sheet.Text(row, 2, dish.Number);
            sheet.Text(row, 3, dish.Dish);
            sheet.Number(row, 4, dish.Out, f.Whole);
            Figures(sheet, row, dish.Price, dish.Nutrition, f.Money, f.Whole, f.Grams);
            ++row;
            meal_price += dish.Price;
            day_price += dish.Price;
            meal += dish.Nutrition;
            day += dish.Nutrition;
            // The test for the last row comes first and keeps the look ahead inside the list.
            // Meals A, A, B give dishes in rows 3 and 4, a total in 5, a dish in 6, a total in 7
            // and the day in 8.
            if (i + 1 == menu.Rows.size() || menu.Rows[i + 1].Meal != dish.Meal)
                meal_total(dish.Meal);
        }
        sheet.Text(row, 3, QStringLiteral("Итого за день"), f.Bold);
        Figures(sheet, row, day_price, day, f.Total_Money, f.Total_Whole, f.Total_Grams);
        book.Close();
    } catch (...) {
        // Unwinding has already destroyed the book, so the file is closed and can be removed.
        QFile::remove(part);
        throw;
    }
    // The old file goes only once the new one is whole.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        Refuse(path, QStringLiteral("прежний файл занят другой программой"));
    }
    // QFile::rename does not overwrite, which is why the old file had to go first.
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        Refuse(path, QStringLiteral("файл не переименован"));
    }
}
