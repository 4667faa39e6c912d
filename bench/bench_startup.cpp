// Start-up of the program on copies of the demo bases (everything after the second-copy check, up
// to the shown main window), beside a bare Qt program that opens the same three files and shows an
// empty maximised window; then the resident memory after one start-up, and the same on a large set.

#include "bench_support.h"
#include "shell/application.h"
#include "shell/mdi_main.h"
#include "settings/settings_store.h"
#include "shell/start_up.h"
#include "data/tables.h"
#include "large_set.h"
#include "model/messages.h"
#include "model/shared_values.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

QString g_Bases_Root;

QString Data_File(const QString& name) { return g_Bases_Root + QStringLiteral("/DB/") + name; }

bool Copy_Folder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), to + u'/' + name))
            return false;
    }
    return true;
}

long Resident_Kilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void BM_Kolmirt_Start_Up(benchmark::State& state)
{
    const QStringList arguments = {QStringLiteral("/DIR:") + g_Bases_Root};
    for (auto _ : state) {
        Start_UP::Start_Result result;
        Start_UP::Start_Steps(arguments, result);
        QCoreApplication::processEvents();
        if (!result.Window) {
            state.SkipWithError("the start-up did not show the main window");
            break;
        }
        state.PauseTiming();
        result = {};
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Bare_Qt_Start_Up(benchmark::State& state)
{
    const QStringList files = {Data_File(Calc_Base_File), Data_File(Prod_Base_File), Data_File(Bl_List_File)};
    int round = 0;
    for (auto _ : state) {
        QStringList names;
        for (const QString& file : files) {
            const QString name = QStringLiteral("bare_%1_%2").arg(round).arg(names.size());
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            if (!db.open()) {
                state.SkipWithError("a base did not open");
                break;
            }
            names << name;
        }
        auto window = std::make_unique<QMainWindow>();
        window->showMaximized();
        QCoreApplication::processEvents();

        state.PauseTiming();
        window.reset();
        for (const QString& name : names) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        ++round;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Kolmirt_Start_Up)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Bare_Qt_Start_Up)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}

namespace {

QString g_Settings_Path;

// One whole process of either kind, started by the benchmark itself: program start included.
int Run_Child(const QString& kind)
{
    if (kind == QLatin1String("kolmirt") || kind == QLatin1String("kolmirt-memory")) {
        Start_UP::Start_Result result;
        Start_UP::Start_Steps({QStringLiteral("/DIR:") + g_Bases_Root}, result);
        QCoreApplication::processEvents();
        if (kind == QLatin1String("kolmirt-memory"))
            std::printf("%ld\n", Resident_Kilobytes());
        return result.Window ? 0 : 1;
    }
    QStringList names;
    for (const QString& file : {Data_File(Calc_Base_File), Data_File(Prod_Base_File), Data_File(Bl_List_File)}) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), file);
        db.setDatabaseName(file);
        if (!db.open())
            return 1;
    }
    QMainWindow window;
    window.showMaximized();
    QCoreApplication::processEvents();
    return 0;
}

// The mean wall time of whole child processes, in milliseconds.
double Process_Time(const QString& kind, const QString& root, int runs)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind, root, g_Settings_Path});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6 / runs;
}

// The resident memory of a fresh process after one start-up on these bases, in kilobytes.
long Process_Resident(const QString& root)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("kolmirt-memory"), root, g_Settings_Path});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

// The mean time of the start-up steps in this process, in milliseconds.
double In_Process_Time(const QString& root, int runs)
{
    QElapsedTimer timer;
    qint64 total = 0;
    for (int i = 0; i < runs; ++i) {
        Start_UP::Start_Result result;
        timer.start();
        Start_UP::Start_Steps({QStringLiteral("/DIR:") + root}, result);
        QCoreApplication::processEvents();
        total += timer.nsecsElapsed();
        if (!result.Window)
            return -1;
    }
    return double(total) / 1e6 / runs;
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    clsApplication app(argc, argv);
    clsFailing_Messages messages;
    Set_Messages(&messages);
    if (argc == 5 && QByteArray(argv[1]) == "--child") {
        g_Bases_Root = QString::fromLocal8Bit(argv[3]);
        Point_Settings_At(QString::fromLocal8Bit(argv[4]));
        Resolve_Folders();
        return Run_Child(QString::fromLocal8Bit(argv[2]));
    }

    QTemporaryDir bases;
    long resident = -1;
    const auto set_up = [&] {
        g_Settings_Path = Temporary_Settings();
        if (g_Settings_Path.isEmpty() || !bases.isValid())
            return false;

        // The demo files themselves are never touched: the start-up may add a column to them.
        g_Bases_Root = bases.path();
        Resolve_Folders();
        if (!Copy_Folder(QStringLiteral(KOLMIRT_DEMO_BASES) + u'/' + Data_Subdir, g_Bases_Root + u'/' + Data_Subdir))
            return false;
        Start_UP::Start_Result first = Start_UP::Main({QStringLiteral("/DIR:") + g_Bases_Root});
        QCoreApplication::processEvents();
        if (!first.Window)
            return false;
        resident = Resident_Kilobytes();
        return true;
    };
    const auto report = [&](const clsBest_Time_Reporter& reporter) {
        const std::optional<double> kolmirt = reporter.Best_Time("BM_Kolmirt_Start_Up");
        const std::optional<double> bare = reporter.Best_Time("BM_Bare_Qt_Start_Up");
        if (kolmirt && bare && *bare > 0)
            std::printf("Start-up / bare Qt program, in process: %.2f (target <= 1.5)\n", *kolmirt / *bare);
        const int runs = 20;
        const double kolmirt_process = Process_Time(QStringLiteral("kolmirt"), g_Bases_Root, runs);
        const double bare_process = Process_Time(QStringLiteral("bare"), g_Bases_Root, runs);
        if (kolmirt_process > 0 && bare_process > 0)
            std::printf("Whole processes: %.1f ms / %.1f ms = %.2f (target <= 1.5)\n", kolmirt_process, bare_process,
                        kolmirt_process / bare_process);
        std::printf("Resident memory after start-up on the demo bases: %.1f MB in this process, %.1f MB in a fresh one"
                    " (target < 80 MB)\n",
                    resident / 1024.0, Process_Resident(g_Bases_Root) / 1024.0);

        QTemporaryDir large;
        if (!large.isValid() || !QDir(large.path()).mkpath(QStringLiteral("DB"))
            || !Make_Large_Set(large.path() + QStringLiteral("/DB"), Large_Set_Size()))
            return false;
        std::printf("Large set (%d products): start-up %.1f ms in process, %.1f ms as a whole process, "
                    "resident memory %.1f MB\n",
                    Large_Set_Size().Products, In_Process_Time(large.path(), 5),
                    Process_Time(QStringLiteral("kolmirt"), large.path(), 5), Process_Resident(large.path()) / 1024.0);
        return true;
    };
    const int code = Run_Benchmarks(argc, argv, set_up, "the demo bases could not be started on", report);
    Set_Messages(nullptr);
    return code;
}
