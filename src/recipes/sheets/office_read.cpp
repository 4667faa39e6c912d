/*
 * Decides whether a sheet needs a second reading through LibreOffice, and does that reading.
 * Needs_Office_Read looks only at a table already read. Read_Sheet_Book_By_Office copies the file
 * into a temporary folder, has soffice convert the copy to .xlsx there and hands the result to
 * Read_Sheet_Book. The failures it tests for on the way end in Fail, so the user sees one form of
 * message.
 */
#include "recipes/sheets/office_read.h"

#include "model/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace {

// Two minutes in milliseconds; the timeout message below says so in words, so the two change
// together.
constexpr int Office_Limit_Ms = 120000;

[[noreturn]] void Fail(const QString& name, const QString& reason)
{
    throw clsError(0, QStringLiteral("Файл «%1» не удалось прочитать через LibreOffice: %2.").arg(name, reason));
}

QString Office_Program()
{
    // The folder is fixed when the program is built. The search path is tried only when no
    // executable stands there, and an empty result means that neither place has one.
    const QString installed = QStringLiteral(KOLMIRT_OFFICE_PROGRAM_DIR "/soffice");
    if (QFileInfo(installed).isExecutable())
        return installed;
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

}

bool Needs_Office_Read(const QString& path, const Sheet_Table& table, int first_row, const std::vector<int>& columns,
                       const std::vector<int>& key_columns, const std::vector<int>& value_columns)
{
    // Column 0 counts as not filled, so an unchosen key column cannot make a row count as named.
    // The value test has to rule out 0 itself, or an unchosen value column would look like a
    // missing result.
    const auto filled = [&](int row, int column) { return column != 0 && !table.Cell(row, column).Is_Empty(); };
    const bool xls = QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
    for (int r = std::max(1, first_row); r <= table.Row_Count(); ++r) {
        for (const int column : columns)
            if (column != 0 && table.Cell(r, column).Type == Sheet_Cell::Kind::Unevaluated)
                return true;
        // With key column 1 and value columns 3 and 0, an .xls row with text in A5 and nothing in
        // C5 gives true; the 0 is passed over.
        if (xls && std::any_of(key_columns.begin(), key_columns.end(), [&](int c) { return filled(r, c); })
            && std::any_of(value_columns.begin(), value_columns.end(), [&](int c) { return c != 0 && !filled(r, c); }))
            return true;
    }
    return false;
}

QList<Sheet_Table> Read_Sheet_Book_By_Office(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QString office = Office_Program();
    if (office.isEmpty())
        Fail(name, QStringLiteral("программа LibreOffice не установлена"));
    QTemporaryDir folder;
    if (!folder.isValid())
        Fail(name, QStringLiteral("не удалось создать временную папку: ") + folder.errorString());
    // A copy under a plain name: the office names its output after its input, in a folder of
    // its own (an .xlsx comes back under the same name).
    const QString copy = folder.filePath(QStringLiteral("book.") + QFileInfo(path).suffix().toLower());
    if (!QFile::copy(path, copy))
        Fail(name, QStringLiteral("не удалось скопировать файл во временную папку"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments go as a list without a shell, so spaces in paths need no quoting. The profile
    // is given as a file URL, the form this setting takes.
    process.start(office, {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                           QStringLiteral("--nolockcheck"),
                           QStringLiteral("-env:UserInstallation=")
                               + QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded),
                           QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"),
                           folder.filePath(QStringLiteral("read")), copy});
    if (!process.waitForStarted())
        Fail(name, QStringLiteral("программа LibreOffice не запустилась"));
    if (!process.waitForFinished(Office_Limit_Ms)) {
        process.kill();
        // Waits for the killed process to end before the temporary folder is removed on the way
        // out.
        process.waitForFinished();
        Fail(name, QStringLiteral("LibreOffice не ответила за две минуты"));
    }
    const QString converted = folder.filePath(QStringLiteral("read/book.xlsx"));
    // A zero exit code alone is not enough: the converted file must exist too.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFile::exists(converted))
        Fail(name, QStringLiteral("LibreOffice не смогла сохранить его в формате .xlsx"));
    try {
        return Read_Sheet_Book(converted);
    } catch (const clsError& e) {
        // Fail ends its sentence with a full stop, so those of the inner message are cut first.
        QString reason = e.Description();
        while (reason.endsWith(u'.'))
            reason.chop(1);
        Fail(name, reason);
    }
}
