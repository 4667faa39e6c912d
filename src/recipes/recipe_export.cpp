/*
 * Writes a list of dishes into a new workbook and then puts that workbook in the place of the
 * target file. Export_Dishes builds the sheet in a temporary file in the target's own directory,
 * through a clsBook that closes the workbook even when an exception leaves the block. The writing
 * helpers take 0-based rows and columns and turn a libxlsxwriter error into the clsError that
 * Refuse throws. Once the book is closed, the old file is removed, the temporary one takes its
 * name, and the permissions are set last.
 */
#include "recipes/recipe_export.h"

#include "model/error.h"
#include "recipes/recipe_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include <sys/stat.h>

namespace {

constexpr int Sheet_Name_Length = 31;

[[noreturn]] void Refuse(const QString& path, const QString& reason)
{
    throw clsError(0, QStringLiteral("Файл «%1» не удалось записать: %2.").arg(QFileInfo(path).fileName(), reason));
}

QString Sheet_Name(const QString& wanted)
{
    QString name = wanted;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, u'_');
    // The cut comes before the trim, since cutting can leave a blank at the new end. The
    // apostrophes are looked at last, because trimming can bring one to either end.
    name = name.left(Sheet_Name_Length).trimmed();
    if (name.startsWith(u'\''))
        name[0] = u'_';
    if (name.endsWith(u'\''))
        name[name.size() - 1] = u'_';
    return name.isEmpty() ? QStringLiteral("Рецептуры") : name;
}

class clsBook
{
public:
    explicit clsBook(const QString& path) : m_Path(path), m_Book(workbook_new(QFile::encodeName(path).constData())) {}
    ~clsBook()
    {
        // A book given up on is closed all the same, which writes it; the caller removes it.
        if (m_Book)
            workbook_close(m_Book);
    }
    clsBook(const clsBook&) = delete;
    clsBook& operator=(const clsBook&) = delete;

    lxw_workbook* Get() const { return m_Book; }
    void Close()
    {
        const lxw_error error = workbook_close(m_Book);
        // workbook_close frees the book even when it reports an error, so the pointer is dropped
        // before Refuse throws; otherwise the destructor would close the book a second time.
        m_Book = nullptr;
        if (error != LXW_NO_ERROR)
            Refuse(m_Path, QString::fromUtf8(lxw_strerror(error)));
    }

private:
    QString m_Path;
    lxw_workbook* m_Book;
};

void Check(lxw_error error, const QString& path)
{
    if (error != LXW_NO_ERROR)
        Refuse(path, QString::fromUtf8(lxw_strerror(error)));
}

void Write_Text(lxw_worksheet* sheet, int row, int column, const QString& text, const QString& path,
                lxw_format* format = nullptr)
{
    // An empty text writes no cell, so the format is not applied there either.
    if (text.isEmpty())
        return;
    Check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), format), path);
}

// A mass as a number when it is one, else as the text it is.
void Write_Mass(lxw_worksheet* sheet, int row, int column, const QString& text, const QString& path)
{
    if (const auto mass = Mass_Of_Text(text))
        Check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), *mass, nullptr), path);
    else
        Write_Text(sheet, row, column, text.trimmed(), path);
}

void Write_Code(lxw_worksheet* sheet, int row, int column, const QString& text, const QString& path)
{
    bool whole = false;
    const qint64 code = text.trimmed().toLongLong(&whole);
    // A double holds whole numbers of this size exactly, so 123456 survives the conversion; a code
    // of 1e15 or more, or one that is not a whole number, goes out as text.
    if (whole && std::abs(double(code)) < 1e15)
        Check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), double(code), nullptr), path);
    else
        Write_Text(sheet, row, column, text.trimmed(), path);
}

}

void Export_Dishes(const QString& path, const QString& sheet_name, const QList<Dish>& dishes)
{
    const QFileInfo target(path);
    // Written beside the target first, so that a failure leaves the file that was there.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".kolmirt_export_XXXXXX.xlsx")));
    if (!part.open())
        Refuse(path, part.errorString());
    // open() has created the file under its unique name; closing keeps both, and the library then
    // writes to the file by that name.
    part.close();
    {
        // The inner block ends the book's life before the file is renamed. On an exception the
        // book is closed first, and the temporary file, declared outside, is removed after it.
        clsBook book(part.fileName());
        if (!book.Get())
            Refuse(path, QStringLiteral("не удалось создать книгу"));
        lxw_worksheet* sheet = workbook_add_worksheet(book.Get(), Sheet_Name(sheet_name).toUtf8().constData());
        if (!sheet)
            Refuse(path, QStringLiteral("не удалось создать лист"));
        lxw_format* bold = workbook_add_format(book.Get());
        format_set_bold(bold);
        // Indexed by Import_Field, as the columns are: a field's 0-based column is its enum value.
        // The unit, the eighth field, has no column here.
        const double widths[Card_Field_Count] = {40, 10, 11, 13, 40, 10, 10};
        for (int f = 0; f < Card_Field_Count; ++f) {
            Check(worksheet_set_column(sheet, lxw_col_t(f), lxw_col_t(f), widths[f], nullptr), path);
            Write_Text(sheet, 0, f, Field_Caption(Import_Field(f)), path, bold);
        }
        worksheet_freeze_panes(sheet, 1, 0);

        // Row 0 holds the captions. The lambda captures the row by reference, so it writes to the
        // row the loops have reached.
        int row = 1;
        const auto dish_cells = [&](const Dish& dish) {
            Write_Text(sheet, row, int(Import_Field::Dish), dish.Name, path);
            Write_Text(sheet, row, int(Import_Field::Out), dish.Out.trimmed(), path);
            Write_Text(sheet, row, int(Import_Field::Dish_Code), dish.Code.trimmed(), path);
        };
        for (const Dish& dish : dishes) {
            // Without this row a dish that has no lines would be missing from the file. A dish
            // with 3 lines followed by one with none fills rows 1 to 3 and row 4.
            if (dish.Lines.isEmpty()) {
                dish_cells(dish);
                ++row;
            }
            for (const Dish_Line& line : dish.Lines) {
                dish_cells(dish);
                Write_Code(sheet, row, int(Import_Field::Product_Code), line.Code, path);
                Write_Text(sheet, row, int(Import_Field::Product_Name),
                           line.Full_Name.isEmpty() ? line.Short_Name : line.Full_Name, path);
                Write_Mass(sheet, row, int(Import_Field::Gross), line.Gross, path);
                Write_Mass(sheet, row, int(Import_Field::Net), line.Net, path);
                ++row;
            }
        }
        book.Close();
    }
    // The file gets the permissions of the one it replaces, or those a new file gets.
    QFile::Permissions permissions;
    if (QFile::exists(path)) {
        // Read before the removal, while the old file can still be asked.
        permissions = QFile::permissions(path);
        if (!QFile::remove(path))
            Refuse(path, QStringLiteral("файл занят или защищён от записи"));
    } else {
        // The umask can be read only by setting one, so it is put back at once. A mask of 022
        // gives the owner reading and writing, the group and others reading.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const std::pair<mode_t, QFile::Permission> bits[] = {
            {S_IRUSR, QFile::ReadOwner}, {S_IWUSR, QFile::WriteOwner}, {S_IRGRP, QFile::ReadGroup},
            {S_IWGRP, QFile::WriteGroup}, {S_IROTH, QFile::ReadOther}, {S_IWOTH, QFile::WriteOther}};
        for (const auto& [bit, permission] : bits)
            if (!(mask & bit))
                permissions |= permission;
    }
    // This rename does not overwrite an existing file, hence the removal above.
    if (!part.rename(path))
        Refuse(path, part.errorString());
    // The object follows the file to its new name, so with auto-removal still on its destructor
    // would delete the finished export.
    part.setAutoRemove(false);
    QFile::setPermissions(path, permissions);
}
