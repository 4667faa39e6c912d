/*
 * Makes a checked copy of an SQLite file over two connections of its own, the source one
 * read-only. Opening, copying and checking follow one another, and each reports failure by
 * throwing. Copy_Base alone catches, deletes the partial target and passes the error on. The
 * connections are held by Closer, so they are closed on every way out.
 */
#include "data/base_copy.h"

#include "data/connection_layer.h"
#include "data/sqlite_engine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <memory>

namespace Engine {

namespace {

using Closer = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// The low byte holds the primary result code, so extended codes match too: 517 & 0xff is 5,
// SQLITE_BUSY.
bool Busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// The caller owns the returned handle and must close it.
sqlite3* Open(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. It is still needed for the
        // error report, so it is closed only as the exception leaves this block.
        Closer closer(db, sqlite3_close);
        Raise_Sqlite(db, rc);
    }
    return db;
}

// Copies every page in one step, so that the copy is one committed state of the file; a lock
// of another program's commit is waited for.
void Copy_Pages(sqlite3* source, sqlite3* target)
{
    // The destination comes first in this call, and its handle is the one that records a failure
    // to start.
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        Raise_Sqlite(target, sqlite3_errcode(target));
    QDeadlineTimer deadline(Busy_Timeout_Ms);
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        // The deadline is looked at after the attempt, so at least one step is made.
        if (!Busy(rc) || deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
    // Finishing comes before any error is raised, because it frees the backup object on failure as
    // well.
    const int finished = sqlite3_backup_finish(backup);
    // SQLITE_DONE alone means that every page was copied; SQLITE_OK would mean that pages remain.
    if (rc != SQLITE_DONE)
        Raise_Sqlite(Busy(rc) ? nullptr : source, rc);
    if (finished != SQLITE_OK)
        Raise_Sqlite(target, finished);
}

void Check_Copy(sqlite3* target, const QString& target_path)
{
    // A sound file answers with the single row "ok". Otherwise the first row names a problem and
    // goes into the message; no row at all also counts as failure.
    clsStatement check(target, QStringLiteral("PRAGMA integrity_check"));
    QString answer;
    if (check.Step())
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.Handle(), 0)));
    if (answer != QLatin1String("ok"))
        Raise(Engine_Error_Offset + SQLITE_CORRUPT,
              QStringLiteral("Копия базы %1 не прошла проверку: %2").arg(target_path, answer));
}

}

void Copy_Base(const QString& source_path, const QString& target_path)
{
    // Both checks stand before the try block, so the cleanup there cannot delete a file that
    // existed already.
    if (QFileInfo::exists(target_path))
        Raise(Invalid_Argument, QStringLiteral("Файл копии уже существует: %1").arg(target_path));
    if (!QFileInfo(source_path).isFile())
        Raise(Invalid_Argument, QStringLiteral("Нет файла базы: %1").arg(source_path));

    Closer source(Open(source_path, SQLITE_OPEN_READONLY), sqlite3_close);
    try {
        // Declared inside the try block so that the target is closed before the handler removes
        // it; Windows does not delete a file that is held open this way.
        Closer target(Open(target_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), sqlite3_close);
        Copy_Pages(source.get(), target.get());
        Check_Copy(target.get(), target_path);
    } catch (...) {
        QFile::remove(target_path);
        QFile::remove(target_path + QStringLiteral("-journal"));
        throw;
    }
}

}
