// Opening the suppliers and sale-points windows on 1,000 rows each (the table read through
// the window's store, the grid or list filled, the child window shown and painted), against
// a plain sqlite3 query of the same rows filling a bare QTableWidget or QListWidget with the
// same cells, shown alike (the same view options, column widths and window size) in a child
// window of the same main window. Measured and floor run in turns.

#include "bench/bench_support.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "lists/f_real.h"
#include "lists/frm_postavshiki.h"
#include "model/shared_values.h"
#include "settings/program_locale.h"
#include "shell/mdi_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each iteration times a window of the program and then a bare widget with the same cells, and
// adds both times to one entry of g_Pairs. The bare widgets copy sizes, column widths and row
// height from globals that main fills from sample windows, so that must happen before the
// benchmarks run. The verdict comes from these collected times and not from the library's own
// figures: Print_Ratio compares the medians with Target, and main turns the answers into the exit
// code.
constexpr int Rows = 1000;
constexpr double Target = 1.5;

QString g_Calc_File;
std::unique_ptr<mdiMain> g_Main;

bool Fill_Bases()
{
    const QString data = Make_Bases_Folder();
    if (data.isEmpty() || !Create_Base_Files(data))
        return false;
    g_Calc_File = data + u'/' + Calc_Base_File;
    clsBase_Writer writer;
    if (!writer.Open(g_Calc_File))
        return false;
    // Both tables get exactly Rows rows, the count the bare grid is sized to before it reads them.
    // A negative result of Insert ends the set-up.
    for (int i = 1; i <= Rows; ++i) {
        if (writer.Insert(Real_Table, {"l1"}, {QStringLiteral("Столовая корпуса %1 \"Северная\"").arg(i)}) < 0
            || writer.Insert(Client_Table, {"l1", "l2"},
                             {QStringLiteral("ООО \"Поставщик продуктов №%1\"").arg(i),
                              QStringLiteral("овощи, фрукты; доставка по вторникам, %1").arg(i)})
                   < 0)
            return false;
    }
    if (!writer.Commit())
        return false;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);
    Connect_Base(Prod_Base_File, Prod_Table);
    Connect_Base(Bl_List_File, Bl_Bases_Table);
    return true;
}

// Lets the main window lay out and paint what changed, so that nothing is left over for the
// next measurement.
void Settle()
{
    // Handling one batch of events can post further layout and paint events, so a single pass
    // might leave some behind.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes its own copy because it sorts. With an even count it returns the upper of the two middle
// values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Best(const std::vector<double>& values) { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }

// The times of one benchmark, where equal positions in the two lists come from the same iteration.
// Nothing empties them, so they also keep the values of the shorter trial runs the library makes
// while it looks for an iteration count.
struct clsPair
{
    std::vector<double> Measured;
    std::vector<double> Floor;
};
std::map<std::string, clsPair> g_Pairs;

// The size and look of the windows measured, which the bare ones take.
QSize g_Points_Size, g_Suppliers_Size;
QList<int> g_Supplier_Widths;
int g_Supplier_Row_Height = 0;

// Fills the widget, shows it in a child window of the main window of the given size and paints it.
void Show(QWidget* content, const QSize& size, const std::function<void()>& fill)
{
    // Content that is itself a child window is added as it stands; a bare widget gets a new child
    // window around it.
    QMdiSubWindow* window = qobject_cast<QMdiSubWindow*>(content);
    if (!window)
        window = g_Main->Mdi_Area()->addSubWindow(content);
    else
        g_Main->Mdi_Area()->addSubWindow(window);
    // The fill runs inside the timed call, before the window is shown, so the bare widget's query
    // and cells count towards the floor.
    fill();
    // An invalid size, as the program's windows pass, leaves the window as large as it made
    // itself.
    if (size.isValid())
        window->resize(size);
    window->show();
    Settle();
}

void Close_All()
{
    // subWindowList returns a list of its own, so deleting windows does not disturb the loop. Each
    // deleted window takes its content with it.
    for (QMdiSubWindow* window : g_Main->Mdi_Area()->subWindowList())
        delete window;
    Settle();
}

// The rows of a query read by the plain engine, each column as a text.
template <class F>
void Plain_Rows(const QString& query, F&& take)
{
    const QByteArray sql = query.toUtf8();
    sqlite3* db = nullptr;
    // A connection is opened and closed on each call, so the floor includes that cost too.
    sqlite3_open_v2(g_Calc_File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    int row = 0;
    // Rows are numbered from 0, as the grid needs. The statement's values are valid only until the
    // next step, so take must copy what it keeps.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        take(stmt, row++);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

QString Column_Text(sqlite3_stmt* stmt, int column)
{
    // The length is passed along, so the text need not end at a zero byte. A NULL column gives an
    // empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)), sqlite3_column_bytes(stmt, column));
}

void BM_Sale_Points_Window(benchmark::State& state)
{
    clsPair& pair = g_Pairs["sale points"];
    for (auto _ : state) {
        // The window is created inside the timed call, so its constructor counts. It needs no fill
        // from here.
        pair.Measured.push_back(Milliseconds([] { Show(new fReal, QSize(), [] {}); }));
        // Milliseconds has already stopped, so the pause only keeps the closing out of the
        // library's own time. Closing here also lets the floor start with an empty area.
        state.PauseTiming();
        Close_All();
        state.ResumeTiming();
        pair.Floor.push_back(Milliseconds([] {
            auto* list = new QListWidget;
            Show(list, g_Points_Size, [list] {
                // Lets the list reuse the size of one item instead of measuring each.
                list->setUniformItemSizes(true);
                Plain_Rows(QStringLiteral("SELECT ID, l1 FROM ") + Quote_Ident(Real_Table) + QStringLiteral(" ORDER BY ID"),
                           [list](sqlite3_stmt* stmt, int) { list->addItem(Column_Text(stmt, 1)); });
                list->setCurrentRow(0);
            });
        }));
        state.PauseTiming();
        Close_All();
        state.ResumeTiming();
    }
}

void BM_Suppliers_Window(benchmark::State& state)
{
    clsPair& pair = g_Pairs["suppliers"];
    for (auto _ : state) {
        pair.Measured.push_back(Milliseconds([] { Show(new frmPostavshiki, QSize(), [] {}); }));
        state.PauseTiming();
        Close_All();
        state.ResumeTiming();
        pair.Floor.push_back(Milliseconds([] {
            auto* grid = new QTableWidget;
            Show(grid, g_Suppliers_Size, [grid] {
                grid->setWordWrap(false);
                grid->setSelectionBehavior(QAbstractItemView::SelectRows);
                // Set before the rows exist, so that they are created at this height.
                grid->verticalHeader()->setDefaultSectionSize(g_Supplier_Row_Height);
                // The columns must exist before the labels, since labels beyond the column count
                // are ignored.
                grid->setColumnCount(3);
                grid->setHorizontalHeaderLabels({QStringLiteral("Название"), QStringLiteral("Комментарий"), QStringLiteral("ID")});
                grid->setColumnHidden(2, true);
                for (int c = 0; c < 2; ++c)
                    grid->setColumnWidth(c, g_Supplier_Widths.value(c));
                grid->verticalHeader()->hide();
                // setItem needs an existing row, so the grid gets all of them before the query
                // runs.
                grid->setRowCount(Rows);
                Plain_Rows(QStringLiteral("SELECT ID, l1, l2 FROM ") + Quote_Ident(Client_Table) + QStringLiteral(" ORDER BY ID"),
                           [grid](sqlite3_stmt* stmt, int row) {
                               grid->setItem(row, 0, new QTableWidgetItem(Column_Text(stmt, 1)));
                               grid->setItem(row, 1, new QTableWidgetItem(Column_Text(stmt, 2)));
                               // The ID is column 0 of the query but goes into the hidden third
                               // column of the grid.
                               grid->setItem(row, 2, new QTableWidgetItem(QString::number(sqlite3_column_int64(stmt, 0))));
                           });
                grid->setCurrentCell(0, 0);
            });
        }));
        state.PauseTiming();
        Close_All();
        state.ResumeTiming();
    }
}

// The library picks the number of iterations to fill two seconds, so the number of pairs varies
// between runs.
BENCHMARK(BM_Sale_Points_Window)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Suppliers_Window)->Unit(benchmark::kMillisecond)->MinTime(2.0);

bool Print_Ratio(const char* what, const std::string& pair_name)
{
    const auto it = g_Pairs.find(pair_name);
    // A benchmark left out by a command-line filter has no entry, which counts as a failure. The
    // check on the median also keeps the division below from a zero.
    if (it == g_Pairs.end() || it->second.Floor.empty() || Median(it->second.Floor) <= 0) {
        std::printf("%s: not measured\n", what);
        return false;
    }
    const clsPair& pair = it->second;
    // A ratio of two medians, not a median of ratios: 30 ms against 24 ms gives 1.25 and passes.
    // The ratio of the best times is printed but decides nothing.
    const double median = Median(pair.Measured) / Median(pair.Floor);
    const double best = Best(pair.Measured) / Best(pair.Floor);
    std::printf("%s: median %.3f ms against %.3f ms = %.2f x; best of each %.3f ms against %.3f ms = %.2f x "
                "(target at most %.2f x on the medians) %s\n",
                what, Median(pair.Measured), Median(pair.Floor), median, Best(pair.Measured), Best(pair.Floor), best,
                Target, median <= Target ? "ok" : "OVER");
    return median <= Target;
}

}

int main(int argc, char** argv)
{
    // Must precede the QApplication, which reads the variable when it is created. A platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Use_Program_Locale();
    benchmark::Initialize(&argc, argv);
    clsFailing_Messages messages;
    Set_Messages(&messages);
    if (Temporary_Settings().isEmpty() || !Fill_Bases()) {
        std::fprintf(stderr, "bench_lists: the bases of 1,000 sale points and suppliers cannot be made\n");
        return 1;
    }
    g_Main = std::make_unique<mdiMain>();
    g_Main->resize(1280, 900);
    g_Main->show();
    Settle();
    {
        // These samples are never shown, and the block destroys them before the first measurement.
        fReal points;
        g_Points_Size = points.size();
        frmPostavshiki suppliers;
        g_Suppliers_Size = suppliers.size();
        g_Supplier_Widths = {suppliers.sgrPostav()->columnWidth(0), suppliers.sgrPostav()->columnWidth(1)};
        g_Supplier_Row_Height = suppliers.sgrPostav()->verticalHeader()->defaultSectionSize();
    }

    benchmark::RunSpecifiedBenchmarks();
    // Both results are stored before they are combined, so the second line is printed even when
    // the first target is missed.
    const bool points_ok = Print_Ratio("sale-points window on 1,000 rows against a bare list fill", "sale points");
    const bool suppliers_ok = Print_Ratio("suppliers window on 1,000 rows against a bare grid fill", "suppliers");
    // The main window is a global and would otherwise outlive the QApplication, which widgets must
    // not do.
    g_Main.reset();
    Init_Base_List();
    benchmark::Shutdown();
    // 3 means a target missed or not measured, as distinct from 1 for a failed set-up.
    return points_ok && suppliers_ok ? 0 : 3;
}
