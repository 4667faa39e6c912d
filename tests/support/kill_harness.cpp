/*
 * Runs a writer process, kills it at a random moment and reads the database it left directly
 * through SQLite. The harness keeps an estimate of how long one write takes; Kill_Child draws its
 * delay from it and measures the run, and Learn then corrects it from the number of reports. Learn
 * therefore belongs after a successful Kill_Child, whose measured time it uses.
 */
#include "support/kill_harness.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>

namespace {

quint32 Seed()
{
    quint32 seed = QRandomGenerator::global()->generate();
    // The variable replaces the random seed, and the same seed gives the same sequence of draws.
    if (qEnvironmentVariableIsSet("KOLMIRT_KILL_SEED"))
        seed = quint32(qEnvironmentVariableIntValue("KOLMIRT_KILL_SEED"));
    qInfo("seed %u (KOLMIRT_KILL_SEED repeats a run)", seed);
    return seed;
}

}

clsKill_Harness::clsKill_Harness(const QString& program, const Kill_Pace& pace)
    : m_Program(program), m_Pace(pace), m_Step_us(pace.First_Step_us), m_Random(Seed())
{
}

bool clsKill_Harness::Kill_Child(const QStringList& arguments, const QByteArray& ready, QByteArray& said, QString& error)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(m_Program, arguments);
    said.clear();
    if (!child.waitForStarted(10000)) {
        error = child.errorString();
        return false;
    }
    // The ten seconds apply to each wait for output, not to the whole start; output that arrives
    // without `ready` begins a new wait.
    while (!said.contains(ready)) {
        if (!child.waitForReadyRead(10000)) {
            error = QString::fromLocal8Bit(child.readAllStandardError());
            child.kill();
            child.waitForFinished(10000);
            return false;
        }
        said += child.readAllStandardOutput();
    }
    m_Since_Ready.start();
    // The upper bound is exclusive: a step of 2000 us and a span of 5 give 0 to 9999 us. The bound
    // is kept at 1 or more.
    QThread::usleep(m_Random.bounded(quint32(std::max<qint64>(1, m_Step_us * m_Pace.Span_Steps))));
    child.kill();
    if (!child.waitForFinished(10000)) {
        error = QStringLiteral("the child did not end when killed");
        return false;
    }
    // Takes in what the child wrote between the last read and its death, so that late reports
    // count too.
    said += child.readAllStandardOutput();
    m_Run_us = m_Since_Ready.nsecsElapsed() / 1000;
    // A killed process counts as crashed; a normal exit means the child stopped before the kill
    // reached it.
    if (child.exitStatus() != QProcess::CrashExit) {
        error = QStringLiteral("the child ended by itself (exit code %1): %2")
                    .arg(child.exitCode())
                    .arg(QString::fromLocal8Bit(child.readAllStandardError()));
        return false;
    }
    return true;
}

// With Least_Reports at 5, 10 reports in 20000 us set the step to 2000 us, 3 reports leave it
// alone, and none raises 2000 to 3000, up to the pace's limit.
void clsKill_Harness::Learn(int reports)
{
    if (reports >= m_Pace.Least_Reports)
        m_Step_us = std::max(m_Pace.Least_Step_us, m_Run_us / reports);
    else if (reports == 0)
        m_Step_us = std::min(m_Step_us * 3 / 2, m_Pace.Most_Step_us);
}

clsKilled_File::clsKilled_File(const QString& file)
{
    // Without the create flag a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        m_Error = QString::fromUtf8(sqlite3_errmsg(m_Db));
}

clsKilled_File::~clsKilled_File() { sqlite3_close(m_Db); }

QList<QVariantList> clsKilled_File::Rows(const QString& query)
{
    QList<QVariantList> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_Db, query.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        m_Error = QString::fromUtf8(sqlite3_errmsg(m_Db));
        return rows;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                  sqlite3_column_bytes(stmt, c)));
                break;
            }
        }
        rows << row;
    }
    // The loop also ends on an error; the rows read until then are still returned, so callers need
    // to look at Error.
    if (step != SQLITE_DONE)
        m_Error = QString::fromUtf8(sqlite3_errmsg(m_Db));
    sqlite3_finalize(stmt);
    return rows;
}

// A sound file gives the single row "ok"; a failed query gives no rows and so counts as not whole.
bool clsKilled_File::Whole()
{
    const QList<QVariantList> rows = Rows(QStringLiteral("PRAGMA integrity_check"));
    return rows.size() == 1 && rows[0].value(0).toString() == QLatin1String("ok");
}

bool Journal_Left(const QString& file)
{
    // SQLite names its rollback journal after the database file; one left with zero length does
    // not count.
    const QString journal = file + QStringLiteral("-journal");
    return QFile::exists(journal) && QFile(journal).size() > 0;
}
