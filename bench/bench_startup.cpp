// Start-up of the program (everything after the second-copy check, up to the shown main window)
// on copies of the demo bases and on a large set of years of stored menus, against a floor that
// makes the same reads through plain sqlite3 and Qt and shows a plain main window of the same
// menus; then the same as whole processes, and the resident memory of a fresh process after one
// start-up on either set; then whole processes under a virtual X server (Xvfb) of their own, up
// to the main window mapped on its screen, against the floor's plain window mapped there.
//
// Targets: the large set within 1.3 times the demo bases, in time and in memory; the program
// within 1.5 times its floor, offscreen and under the X server.

#include "bench_support.h"
#include "data/tables.h"
#include "large_set.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "settings/settings_store.h"
#include "shell/application.h"
#include "shell/mdi_main.h"
#include "shell/start_up.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QWindow>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A year and a half of a three-variant menu of a hundred dishes, and a large product base. The
// prices and the recipe bases are read by no start-up step: two deliveries a product and the
// generator's recipe bases keep the set quick to make.
Large_Set_Size Large_Size()
{
    Large_Set_Size size;
    size.Products = 100000;
    size.Price_Rows = 2;
    size.Menu_Rows = 600000;
    return size;
}

QString g_Settings_Path;
// The base folders, by set: 0 the demo bases, 1 the large set.
QString g_Roots[2];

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

// The program's start-up; false when it did not show its main window.
bool Program_Start_Up(const QString& root, Start_UP::Start_Result& result)
{
    Start_UP::Start_Steps({QStringLiteral("/DIR:") + root}, result);
    QCoreApplication::processEvents();
    return result.Window != nullptr;
}

// ---- The floor: the same reads through plain sqlite3 and Qt.

class clsPlain_Base
{
public:
    ~clsPlain_Base() { sqlite3_close(m_Db); }
    bool Open(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
            return false;
        return sqlite3_open_v2(path.toUtf8().constData(), &m_Db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    }
    // Steps through a query with one bound text (none when empty), reading every value; the
    // number of rows, -1 on an error.
    int Read(const QString& sql, const QString& argument = QString(), int limit = -1)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_Db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return -1;
        const QByteArray text = argument.toUtf8();
        if (!argument.isEmpty())
            sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        int rows = 0;
        while ((limit < 0 || rows < limit) && sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        sqlite3_finalize(stmt);
        return rows;
    }
    // The schema of the tables and their indexes, then the first rows of the source.
    bool Read_Start(const QList<Required_Table>& tables, const QList<Required_Index>& indexes, const QString& source)
    {
        if (Read(QStringLiteral("SELECT type, name, sql FROM sqlite_master")) < 0)
            return false;
        for (const Required_Table& table : tables) {
            if (Read(QStringLiteral("SELECT name FROM pragma_table_info(?)"), table.Name) <= 0)
                return false;
        }
        for (const Required_Index& index : indexes) {
            Read(QStringLiteral("SELECT name FROM pragma_index_list(?)"), index.Table);
            Read(QStringLiteral("SELECT name FROM pragma_index_info(?)"), index.Table + u'_' + index.Columns.join(u'_'));
        }
        return Read(QStringLiteral("SELECT * FROM ") + Quote_Ident(source), QString(), 64) >= 0;
    }

private:
    sqlite3* m_Db = nullptr;
};

// The main window with its icon and menus, plainly made.
std::unique_ptr<QMainWindow> Plain_Main_Window()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Vorovededor"));
    window->setWindowIcon(QIcon(QStringLiteral(":/kolmirt/kolmirt.svg")));
    window->setCentralWidget(new QMdiArea(window.get()));
    auto* strip = new QDockWidget(window.get());
    strip->setFeatures(QDockWidget::NoDockWidgetFeatures);
    strip->setTitleBarWidget(new QWidget(strip));
    auto* strip_content = new QWidget(strip);
    strip_content->setFixedHeight(17);
    strip->setWidget(strip_content);
    window->addDockWidget(Qt::BottomDockWidgetArea, strip);
    const QList<QStringList> menus = {
        {QStringLiteral("&Базы"), QStringLiteral("&Продукты"), QStringLiteral("&Клиенты"), QStringLiteral("&Накладные"),
         QStringLiteral("Постав&щики")},
        {QStringLiteral("&Действия"), QStringLiteral("&Поставка"), QStringLiteral("&Меню")},
        {QStringLiteral("&Настройки"), QStringLiteral("&Настройки"), QStringLiteral("&Варианты меню"),
         QStringLiteral("&Точки реализации")},
        {QStringLiteral("С&правка"), QStringLiteral("&О программе")}};
    for (const QStringList& texts : menus) {
        QMenu* menu = window->menuBar()->addMenu(texts.first());
        for (qsizetype i = 1; i < texts.size(); ++i)
            menu->addAction(texts[i]);
    }
    return window;
}

bool Floor_Start_Up(const QString& root, std::unique_ptr<QMainWindow>& window)
{
    const QString data = root + QStringLiteral("/DB/");
    clsPlain_Base calc, prod, bl;
    for (const QString& file : {Calc_Base_File, Prod_Base_File, Bl_List_File})
        if (!QFileInfo(data + file).isFile())
            return false;
    if (!calc.Open(data + Calc_Base_File) || !prod.Open(data + Prod_Base_File) || !bl.Open(data + Bl_List_File))
        return false;
    if (!calc.Read_Start(Required_Tables(Base_File::Calc), Required_Indexes(Base_File::Calc), Nakl_Table)
        || !prod.Read_Start(Required_Tables(Base_File::Prod), Required_Indexes(Base_File::Prod), Prod_Table)
        || !bl.Read_Start(Required_Tables(Base_File::Bl), {}, Bl_Bases_Table))
        return false;
    bl.Read(QStringLiteral("SELECT BD_Table FROM ") + Quote_Ident(Bl_Bases_Table));
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт"));
    QStringList names;
    for (int n = 1; n <= 100; ++n)
        names << store.value(QStringLiteral("Calc/Menu%1").arg(n)).toString();
    benchmark::DoNotOptimize(names);
    window = Plain_Main_Window();
    window->showMaximized();
    QCoreApplication::processEvents();
    return true;
}

// ---- In this process.

void BM_Start_Up(benchmark::State& state)
{
    const QString root = g_Roots[state.range(0)];
    for (auto _ : state) {
        Start_UP::Start_Result result;
        if (!Program_Start_Up(root, result)) {
            state.SkipWithError("the start-up did not show the main window");
            break;
        }
        state.PauseTiming();
        result = {};
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Floor_Start_Up(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<QMainWindow> window;
        if (!Floor_Start_Up(g_Roots[0], window)) {
            state.SkipWithError("the floor did not read the bases");
            break;
        }
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Start_Up)->ArgName("set")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Floor_Start_Up)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// ---- Whole processes, started by the benchmark itself: program start included.

// Whether the window came onto the screen of the X server within ten seconds.
bool Mapped(QWidget* window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// kind: "program" or "floor", each followed by "-memory" to print the resident kilobytes or by
// "-mapped" to end only once the window is on the X server's screen.
int Run_Child(const QString& kind, const QString& root)
{
    bool shown = false;
    Start_UP::Start_Result result;
    std::unique_ptr<QMainWindow> window;
    if (kind.startsWith(QLatin1String("program")))
        shown = Program_Start_Up(root, result);
    else
        shown = Floor_Start_Up(root, window);
    if (shown && kind.endsWith(QLatin1String("-mapped")))
        shown = Mapped(result.Window ? static_cast<QWidget*>(result.Window.get()) : window.get());
    if (kind.endsWith(QLatin1String("-memory")))
        std::printf("%ld\n", Resident_Kilobytes());
    return shown ? 0 : 1;
}

// One child process, on the X server of display when given; its wall time in milliseconds, or
// its output when output is given; -1 when it failed.
double Child(const QString& kind, const QString& root, QByteArray* output = nullptr,
             const QByteArray& display = QByteArray())
{
    QProcess child;
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        child.setProcessEnvironment(environment);
    }
    const double ms = Milliseconds([&] {
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind, root, g_Settings_Path});
        child.waitForFinished(120000);
    });
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    if (output)
        *output = child.readAllStandardOutput();
    return ms;
}

bool Whole_Processes()
{
    constexpr int Runs = 9;
    clsPair large_demo, program_floor;
    std::vector<double> memory[2];
    for (int run = 0; run < Runs; ++run) {
        const double demo = Child(QStringLiteral("program"), g_Roots[0]);
        const double large = Child(QStringLiteral("program"), g_Roots[1]);
        const double floor = Child(QStringLiteral("floor"), g_Roots[0]);
        if (demo < 0 || large < 0 || floor < 0) {
            std::printf("whole processes: a child process failed\n");
            return false;
        }
        large_demo.Measured.push_back(large);
        large_demo.Floor.push_back(demo);
        program_floor.Measured.push_back(demo);
        program_floor.Floor.push_back(floor);
        if (run < 3) {
            for (int set = 0; set < 2; ++set) {
                QByteArray output;
                if (Child(QStringLiteral("program-memory"), g_Roots[set], &output) < 0)
                    return false;
                memory[set].push_back(output.trimmed().toDouble() / 1024);
            }
        }
    }
    bool ok = Print_Pair("whole process, 600,000 stored menu rows and 100,000 products / demo bases", large_demo, 1.3);
    ok = Print_Pair("whole process on the demo bases / plain sqlite3 and Qt", program_floor, 1.5) && ok;
    ok = Print_Figures("resident memory after start-up, large set / demo bases", "MB", memory[1], memory[0], 1.3) && ok;
    return ok;
}

// Whole processes under an X server of their own, on the first free display number from 140.
bool Mapped_Processes()
{
    clsBench_Display server;
    const QByteArray display = server.Start(140, 160);
    if (display.isEmpty()) {
        std::printf("whole process under Xvfb: no virtual X server could be started\n");
        return false;
    }
    constexpr int Runs = 9;
    clsPair program_floor;
    for (int run = 0; run < Runs; ++run) {
        const double program = Child(QStringLiteral("program-mapped"), g_Roots[0], nullptr, display);
        const double floor = Child(QStringLiteral("floor-mapped"), g_Roots[0], nullptr, display);
        if (program < 0 || floor < 0) {
            std::printf("whole process under Xvfb: a child process failed\n");
            return false;
        }
        program_floor.Measured.push_back(program);
        program_floor.Floor.push_back(floor);
    }
    return Print_Pair("whole process under Xvfb to the mapped main window, demo bases / plain sqlite3 and Qt",
                      program_floor, 1.5);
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
        Point_Settings_At(QString::fromLocal8Bit(argv[4]));
        Resolve_Folders();
        return Run_Child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }

    QTemporaryDir demo, large;
    const auto set_up = [&] {
        g_Settings_Path = Temporary_Settings();
        if (g_Settings_Path.isEmpty() || !demo.isValid() || !large.isValid())
            return false;
        g_Roots[0] = demo.path();
        g_Roots[1] = large.path();
        Resolve_Folders();
        // The demo files themselves are never touched: the start-up may add to them.
        if (!Copy_Folder(QStringLiteral(KOLMIRT_DEMO_BASES) + u'/' + Data_Subdir, g_Roots[0] + u'/' + Data_Subdir)
            || !QDir(g_Roots[1]).mkpath(Data_Subdir) || !Make_Large_Set(g_Roots[1] + u'/' + Data_Subdir, Large_Size()))
            return false;
        // The first start-up on each set stores the default menu names and leaves nothing to add.
        for (const QString& root : g_Roots) {
            Start_UP::Start_Result first;
            if (!Program_Start_Up(root, first))
                return false;
        }
        return true;
    };
    const auto report = [&](const clsBest_Time_Reporter& reporter) {
        bool ok = reporter.Print_Ratio("start-up in process, 600,000 stored menu rows and 100,000 products / demo bases",
                                       "BM_Start_Up/set:1", "BM_Start_Up/set:0", 1.3);
        ok = reporter.Print_Ratio("start-up in process on the demo bases / plain sqlite3 and Qt", "BM_Start_Up/set:0",
                                  "BM_Floor_Start_Up", 1.5)
             && ok;
        ok = Whole_Processes() && ok;
        return Mapped_Processes() && ok;
    };
    const int code = Run_Benchmarks(argc, argv, set_up, "the bases could not be made or started on", report);
    Set_Messages(nullptr);
    return code;
}
