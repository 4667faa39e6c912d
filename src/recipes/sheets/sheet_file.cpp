/*
 * Turns a spreadsheet file into trimmed tables and answers questions about their cells and
 * columns. Read_Sheet_Book picks a reader by the file's suffix, gives library exceptions a text
 * for the user and runs Trim on each sheet. Trim sets Column_Count, which Columns_Error relies on.
 * Rows and columns are 1-based in the functions here, while the vectors inside a table are
 * 0-based.
 */
#include "recipes/sheets/sheet_file.h"

#include "model/error.h"
#include "recipes/sheets/sheet_readers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

constexpr long Read_Failed = 0;

// Drops the empty cells at the ends of rows and the empty rows at the end.
void Trim(Sheet_Table& table)
{
    // Rows go first, so that a row of blank texts is already empty when the second loop looks for
    // empty rows at the end. Empty rows between filled ones stay, which keeps row numbers equal to
    // those of the sheet.
    for (auto& row : table.Rows) {
        while (!row.empty() && row.back().Is_Empty())
            row.pop_back();
        table.Column_Count = std::max(table.Column_Count, int(row.size()));
    }
    while (!table.Rows.empty() && table.Rows.back().empty())
        table.Rows.pop_back();
}

}

void Sheets::Refuse(const QString& text) { throw clsError(Read_Failed, text); }

const Sheet_Cell& Sheet_Table::Cell(int row, int column) const
{
    // Shared by all calls, so the reference returned for a place outside the table stays valid.
    static const Sheet_Cell empty;
    if (row < 1 || row > Row_Count())
        return empty;
    const auto& cells = Rows[std::size_t(row - 1)];
    return column >= 1 && std::size_t(column) <= cells.size() ? cells[std::size_t(column - 1)] : empty;
}

QString Column_Letters(int column)
{
    QString letters;
    // There is no zero digit, hence the n - 1. For 28, 27 % 26 = 1 gives "B", then n = 27 / 26 = 1
    // gives "A": "AB". A column of 0 or less gives an empty string.
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString Cell_Name(int row, int column) { return Column_Letters(column) + QString::number(row); }

QString Unevaluated_Refusal(int row, int column)
{
    return QStringLiteral("ячейка ") + Cell_Name(row, column)
           + QStringLiteral(": формула без вычисленного значения — сохраните файл в табличном редакторе");
}

std::optional<QString> Columns_Error(const std::vector<int>& columns, const QStringList& fields, int first_row,
                                     const Sheet_Table& table, const QString& rows_of)
{
    for (std::size_t f = 0; f < columns.size(); ++f) {
        const int column = columns[f];
        if (column == 0)
            continue;
        // Only later fields are compared, so a pair is found once and named in field order:
        // columns {2, 0, 2} report B for the first and third fields.
        for (std::size_t g = f + 1; g < columns.size(); ++g)
            if (columns[g] == column)
                return QStringLiteral("Столбец %1 выбран и для %2, и для %3.")
                    .arg(Column_Letters(column), fields.value(qsizetype(f)), fields.value(qsizetype(g)));
        // An empty table has Column_Count 0, which has no letters, so the message names at least
        // column A.
        if (column > table.Column_Count)
            return QStringLiteral("В файле нет столбца %1: заполнены столбцы A–%2.")
                .arg(Column_Letters(column), Column_Letters(std::max(1, table.Column_Count)));
    }
    if (first_row < 1 || first_row > table.Row_Count())
        return QStringLiteral("В файле нет строк с %1 начиная со строки %2: заполнено строк %3.")
            .arg(rows_of, QString::number(first_row), QString::number(table.Row_Count()));
    return std::nullopt;
}

QList<Sheet_Table> Read_Sheet_Book(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("ods") && suffix != QLatin1String("xls")
        && suffix != QLatin1String("csv"))
        Sheets::Refuse(QStringLiteral("Файл «%1» не является таблицей .xlsx, .ods, .xls или .csv.").arg(name));
    const QString kind = u'.' + suffix;
    if (!QFileInfo::exists(path))
        Sheets::Refuse(QStringLiteral("Файл «%1» не найден.").arg(name));
    // An .xls is opened here too, although its bytes are not read, so that a file that cannot be
    // opened is reported with the system's reason.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Sheets::Refuse(QStringLiteral("Файл «%1» не удалось открыть: %2.").arg(name, file.errorString()));
    // FreeXL reads the file itself; the others read its bytes.
    QByteArray bytes;
    if (suffix != QLatin1String("xls")) {
        bytes = file.readAll();
        // readAll returns what it got even after a failure, so only the error state reveals a
        // partial read.
        if (file.error() != QFileDevice::NoError)
            Sheets::Refuse(QStringLiteral("Файл «%1» не удалось открыть: %2.").arg(name, file.errorString()));
    }
    file.close();

    QList<Sheet_Table> book;
    try {
        if (suffix == QLatin1String("csv"))
            book.append(Sheets::Read_Csv(bytes, name));
        else if (suffix == QLatin1String("xls"))
            book = Sheets::Read_Xls(path, name);
        else
            book = Sheets::Read_Orcus(bytes, suffix == QLatin1String("xlsx"));
    } catch (const clsError&) {
        // Already worded for the user, so it passes on unchanged.
        throw;
    } catch (const std::exception& e) {
        // The reason may be empty, as it is from the .xls reader; the sentence then ends without a
        // colon. Final full stops are cut because one is added below.
        QString reason = QString::fromUtf8(e.what()).trimmed();
        while (reason.endsWith(u'.'))
            reason.chop(1);
        Sheets::Refuse(QStringLiteral("Файл «%1» повреждён или не является таблицей %2").arg(name, kind)
                       + (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason + u'.'));
    }
    if (book.isEmpty())
        Sheets::Refuse(QStringLiteral("Файл «%1» повреждён или не является таблицей %2: в нём нет ни одного листа.")
                           .arg(name, kind));
    for (Sheet_Table& table : book)
        Trim(table);
    return book;
}

// There is always a first sheet to take, since an empty book is refused above. The other sheets
// are read as well and dropped.
Sheet_Table Read_Sheet_File(const QString& path) { return Read_Sheet_Book(path).takeFirst(); }
