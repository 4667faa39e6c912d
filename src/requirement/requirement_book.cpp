/*
 * Turns a requirement into a spreadsheet. Requirement_Sheet works out the cells, bold rows and
 * table area once, in rows and columns counted from 1, and two writers use the result:
 * Preview_Requirement fills a template in the office program, and Write_Requirement_Book makes an
 * .xlsx with libxlsxwriter, which counts from 0. Export_Requirement previews when there is a
 * display; otherwise it stores the book in a configured folder and then has the office make a PDF
 * from it.
 */
#include "requirement/requirement_book.h"

#include "model/busy_pointer.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace {

const QString Module = QStringLiteral("Requirement");
const QString Procedure = QStringLiteral("Export_Requirement");
const QString Kind = QStringLiteral("trebovanie");
const QString No_Price_Mark = QStringLiteral("нет цены");

// A text beginning with "=" would be calculated as a formula if entered as it is, so it goes in as
// a formula that shows the text.
QVariant Text_Value(const QString& text)
{
    return text.startsWith(QLatin1Char('=')) ? QVariant(Text_Formula(text)) : QVariant(text);
}

QString Template_Path()
{
    return Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/trebovanie.xlt");
}

void Tell(const QString& text, Msg_Icon icon)
{
    const clsNormal_Pointer pointer;
    Msg_Box(text, Msg_Buttons::OK, icon, App_Title);
}

// libxlsxwriter's failures as the program's errors, naming the file.
void Check(lxw_error error, const QString& path)
{
    if (error != LXW_NO_ERROR)
        throw clsError(0, QStringLiteral("Не удалось записать %1: %2")
                              .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(error))));
}

}

clsRequirement_Sheet Requirement_Sheet(const clsRequirement& requirement, const clsRequirement_Heading& heading)
{
    clsRequirement_Sheet sheet;
    // Positions count from 1, like those of the areas in Bold and Table.
    const auto put = [&](int row, int column, const QVariant& value) { sheet.Cells.push_back({row, column, value}); };
    if (!heading.Organisation.trimmed().isEmpty())
        put(3, 3, Text_Value(heading.Organisation));
    if (!heading.Sale_Point.isEmpty())
        put(4, 3, Text_Value(heading.Sale_Point));
    put(5, 3, heading.Period);
    int r = Requirement_First_Row;
    int number = 0;
    for (const clsRequirement_Row& row : requirement.Rows) {
        // Group and total rows take no number and do not interrupt the count: a group, two
        // products, a total and another product number the products 1, 2 and 3.
        if (row.Group || row.Total) {
            put(r, 2, Text_Value(row.Name));
            if (row.Sum)
                put(r, 6, *row.Sum);
            sheet.Bold.push_back({r, 1, r, Requirement_Columns});
        } else {
            put(r, 1, ++number);
            put(r, 2, Text_Value(row.Name));
            if (!row.Unit.isEmpty())
                put(r, 3, Text_Value(row.Unit));
            put(r, 4, row.Quantity);
            // Price and sum are optional. A missing price leaves its cell empty; it is the missing
            // sum that puts the mark in column 7.
            if (row.Price)
                put(r, 5, *row.Price);
            if (row.Sum)
                put(r, 6, *row.Sum);
            else
                put(r, 7, No_Price_Mark);
        }
        ++r;
    }
    // r is now one past the last row written: three rows starting at Requirement_First_Row end at
    // r - 1. Without rows there is no table and Has_Table is not set here.
    if (r > Requirement_First_Row) {
        sheet.Table = {Requirement_First_Row, 1, r - 1, Requirement_Columns};
        sheet.Has_Table = true;
    }
    const QString note = Requirement_No_Price_Note(requirement);
    // Row r stays empty, so the note is set apart from the table.
    if (!note.isEmpty())
        put(r + 1, 2, Text_Value(note));
    return sheet;
}

bool Preview_Requirement(const clsRequirement& requirement, const clsRequirement_Heading& heading,
                         clsCalc_Session& session)
{
    const clsBusy_Pointer busy;
    const QString path = Template_Path();
    // Checked before the office is started, so that a missing template is reported at once.
    if (!QFileInfo(path).isFile()) {
        const clsNormal_Pointer pointer;
        Show_Error(QStringLiteral("Нет шаблона требования: ") + QDir::toNativeSeparators(path), Module, Procedure, 0);
        return false;
    }
    if (!Start_Excel(session))
        return false;
    const clsRequirement_Sheet sheet = Requirement_Sheet(requirement, heading);
    try {
        clsSpreadsheet_App& app = *session.App;
        app.Open_Workbook(path, Kind);
        app.Set_Cell_Values(sheet.Cells);
        app.Set_Font(sheet.Bold, true, std::nullopt);
        if (sheet.Has_Table) {
            const clsCell_Area& t = sheet.Table;
            app.Select_Range(app.Cell_Address(t.First_Row, t.First_Column) + QLatin1Char(':')
                             + app.Cell_Address(t.Last_Row, t.Last_Column));
            std::vector<Border_Edge> edges{Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right};
            // A table of one row has no horizontal lines inside it.
            if (t.Last_Row > t.First_Row)
                edges.push_back(Border_Edge::Inside_Horizontal);
            app.Set_Selection_Borders(edges, Border::Continuous, Border::Thin, Border::Color_Automatic);
        }
        app.Show();
    } catch (const clsError& e) {
        // The office program is gone, so the session drops its object. The app reference above is
        // dead from here on.
        if (e.Number() == Err::Office_Gone)
            session.App.reset();
        const clsNormal_Pointer pointer;
        Show_Error(QStringLiteral("Экспорт требования не закончен: ") + e.Description(), Module, Procedure, e.Number());
        return false;
    }
    return true;
}

void Write_Requirement_Book(const clsRequirement& requirement, const clsRequirement_Heading& heading,
                            const QString& path)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        throw clsError(0, QStringLiteral("Не удалось создать %1").arg(QDir::toNativeSeparators(path)));
    // Closed whatever happens; a book given up on is removed.
    struct clsClose
    {
        // Runs when a Check below throws. The order counts: workbook_close frees the book but also
        // writes the file, so the file can be removed only afterwards.
        lxw_workbook* Book;
        QString Path;
        bool Done = false;
        ~clsClose()
        {
            if (!Done) {
                workbook_close(Book);
                QFile::remove(Path);
            }
        }
    } close{book, path};

    lxw_worksheet* ws = workbook_add_worksheet(book, "Требование");
    // Every call makes a new format, so changing the size of title or the wrapping of head leaves
    // the others alone.
    const auto format = [&](bool bold, const char* number, bool boxed, bool centred = false) {
        lxw_format* f = workbook_add_format(book);
        format_set_font_name(f, "Times New Roman");
        format_set_font_size(f, 11);
        if (bold)
            format_set_bold(f);
        if (number)
            format_set_num_format(f, number);
        if (boxed)
            format_set_border(f, LXW_BORDER_THIN);
        if (centred)
            format_set_align(f, LXW_ALIGN_CENTER);
        return f;
    };
    lxw_format* title = format(true, nullptr, false, true);
    format_set_font_size(title, 14);
    lxw_format* plain = format(false, nullptr, false);
    lxw_format* head = format(true, nullptr, true, true);
    format_set_text_wrap(head);
    // Indexed by bold (0 or 1) and by column from 0. A null entry in numbers keeps the general
    // number format.
    lxw_format* column_formats[2][Requirement_Columns];
    const char* numbers[Requirement_Columns] = {"0", nullptr, nullptr, "0.000", "0.00", "0.00", nullptr};
    for (int bold = 0; bold < 2; ++bold)
        for (int c = 0; c < Requirement_Columns; ++c)
            column_formats[bold][c] = format(bold == 1, numbers[c], true, c == 0 || c == 2);

    const double widths[Requirement_Columns] = {5, 40, 7, 12, 11, 13, 11};
    for (int c = 0; c < Requirement_Columns; ++c)
        Check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr), path);
    Check(worksheet_merge_range(ws, 0, 0, 0, Requirement_Columns - 1, "ТРЕБОВАНИЕ НА ПРОДУКТЫ", title), path);
    const char* captions[] = {"Организация", "Точка реализации", "Период"};
    // Rows 2 to 4 counted from 0 are rows 3 to 5 counted from 1, where Requirement_Sheet puts the
    // organisation, the sale point and the period. The two must be changed together.
    for (int i = 0; i < 3; ++i)
        Check(worksheet_write_string(ws, lxw_row_t(2 + i), 0, captions[i], plain), path);
    const char* heads[Requirement_Columns] = {"№", "Продукт", "Ед. изм.", "Количество", "Цена, руб.", "Сумма, руб.",
                                              "Отметка"};
    // Counted from 0, Requirement_First_Row - 2 is the row directly above the first row of the
    // table.
    for (int c = 0; c < Requirement_Columns; ++c)
        Check(worksheet_write_string(ws, lxw_row_t(Requirement_First_Row - 2), lxw_col_t(c), heads[c], head), path);
    worksheet_set_landscape(ws);
    // One page wide; the 0 leaves the number of pages downwards open.
    worksheet_fit_to_pages(ws, 1, 0);

    const clsRequirement_Sheet sheet = Requirement_Sheet(requirement, heading);
    const auto in_table = [&](int row) {
        return sheet.Has_Table && row >= sheet.Table.First_Row && row <= sheet.Table.Last_Row;
    };
    // The result also serves as the first index of column_formats.
    const auto bold_row = [&](int row) {
        for (const clsCell_Area& a : sheet.Bold)
            if (row >= a.First_Row && row <= a.Last_Row)
                return true;
        return false;
    };
    // The table's empty cells are boxed too.
    if (sheet.Has_Table)
        for (int row = sheet.Table.First_Row; row <= sheet.Table.Last_Row; ++row)
            for (int c = 1; c <= Requirement_Columns; ++c)
                Check(worksheet_write_blank(ws, lxw_row_t(row - 1), lxw_col_t(c - 1), column_formats[bold_row(row)][c - 1]),
                      path);
    // Comes after the blanks, because a later write to the same cell replaces the earlier one and
    // keeps the box through the same format.
    for (const clsCell_Write& cell : sheet.Cells) {
        lxw_format* f = in_table(cell.Row) ? column_formats[bold_row(cell.Row)][cell.Column - 1] : plain;
        const lxw_row_t row = lxw_row_t(cell.Row - 1);
        const lxw_col_t column = lxw_col_t(cell.Column - 1);
        if (cell.Value.typeId() == QMetaType::QString) {
            // The five characters ="=5" become =5: mid(2, 5 - 3) cuts off the first two characters
            // and the closing quote, then doubled quotes are halved. worksheet_write_string stores
            // a string, so the leading "=" is not calculated.
            QString text = cell.Value.toString();
            // A text written as the formula that shows it exactly (="...") goes in as that text.
            if (text.startsWith(QStringLiteral("=\"")) && text.endsWith(u'"'))
                text = text.mid(2, text.size() - 3).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            Check(worksheet_write_string(ws, row, column, text.toUtf8().constData(), f), path);
        } else {
            Check(worksheet_write_number(ws, row, column, cell.Value.toDouble(), f), path);
        }
    }
    // Set before the call, because workbook_close frees the book even when it fails, and clsClose
    // must not close it a second time.
    close.Done = true;
    Check(workbook_close(book), path);
}

bool Export_Requirement(const clsRequirement& requirement, const clsRequirement_Heading& heading,
                        clsCalc_Session& session)
{
    if (Display_Present())
        return Preview_Requirement(requirement, heading, session);

    // Without a display a folder is required; when it is not set, the user is told which setting
    // to fill in and nothing is written.
    const QString folder = Reg_Get(Sections::Documents, QStringLiteral("Export_Folder"), QString()).trimmed();
    if (folder.isEmpty()) {
        Tell(QStringLiteral("Нет экрана, на котором можно показать книгу LibreOffice Calc.\n"
                            "Чтобы книги сохранялись в папку, укажите её в параметре \"Export_Folder\" "
                            "раздела \"Documents\" настроек программы."),
             Msg_Icon::Exclamation);
        return false;
    }
    const clsBusy_Pointer busy;
    if (!QDir().mkpath(folder)) {
        const clsNormal_Pointer pointer;
        Show_Error(QStringLiteral("Не удалось создать папку ") + QDir::toNativeSeparators(folder), Module, Procedure, 0);
        return false;
    }
    // Reserved before the book is written, as its file name and the PDF's both carry this number.
    const int number = Reserve_Store_Number(folder, Kind);
    const QString xlsx = Store_Base(folder, Kind, number) + QStringLiteral(".xlsx");
    try {
        Write_Requirement_Book(requirement, heading, xlsx);
    } catch (const clsError& e) {
        const clsNormal_Pointer pointer;
        Show_Error(e.Description(), Module, Procedure, e.Number());
        return false;
    }
    // The .pdf of the book just written, by the office, under the same number.
    try {
        clsSpreadsheet_Options options;
        options.Visible = false;
        options.Store_Folder = folder;
        // The .xlsx already exists under this number, so the office is not to store another.
        options.Store_Xlsx = false;
        options.Office_Folder = Reg_Get(Sections::Documents, QStringLiteral("Office_Folder"), QString());
        const std::unique_ptr<clsSpreadsheet_App> app = Create_Spreadsheet_App(options);
        app->Open_Workbook(xlsx, Kind, number);
        app->Show();
    } catch (const clsError& e) {
        // The book is already stored by now, so a failure here is only reported and the export
        // still counts as done.
        Tell(QStringLiteral("Требование сохранено в %1, но PDF не сделан: %2")
                 .arg(QDir::toNativeSeparators(xlsx), e.Description()),
             Msg_Icon::Exclamation);
    }
    return true;
}
