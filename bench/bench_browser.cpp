// The first selection of a recipe base of 2,000 dishes in the recipe-base browser (its dish
// list read and added under the base), against a plain sqlite3 query of the same rows and a
// bare QTreeWidget fill of the same nodes in the same process.

#include "bench/large_set.h"
#include "controls/image_lists.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/recipe_browser.h"
#include "model/shared_values.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

std::unique_ptr<QTemporaryDir> g_Dir;
QString g_Bl_File;
QString g_Recipe_Table;
int g_Dishes = 0;

bool Set_Up()
{
    g_Dir = std::make_unique<QTemporaryDir>();
    if (!g_Dir->isValid())
        return false;
    Bases_Dir = g_Dir->path();
    Data_Subdir = QStringLiteral("DB");
    Set_Default_Base_Names();
    const QString data = Bases_Dir + u'/' + Data_Subdir;
    QDir().mkpath(data);
    const Large_Set_Size size;
    if (!Make_Large_Set(data, size))
        return false;
    g_Bl_File = data + u'/' + Bl_List_File;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);
    Connect_Base(Prod_Base_File, Prod_Table);
    Connect_Base(Bl_List_File, Bl_Bases_Table);
    const QList<Recipe_Base_Row> bases = Load_Recipe_Bases();
    if (bases.isEmpty())
        return false;
    g_Recipe_Table = bases.front().BD_Table;
    g_Dishes = size.Dishes_Per_Base;
    return true;
}

void BM_Browser_First_Selection(benchmark::State& state)
{
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        auto* browser = new clsRecipe_Browser(tree.get(), nullptr);
        browser->Prepare_Tree_Bl();
        QTreeWidgetItem* base = browser->Tree()->Node_By_Key(QStringLiteral("bbl00010001"));
        state.ResumeTiming();

        browser->Tree()->Select_Node(base);

        state.PauseTiming();
        nodes = base->childCount();
        tree.reset();
        state.ResumeTiming();
    }
    if (nodes != g_Dishes)
        state.SkipWithError("the base did not get its dishes");
    state.counters["nodes"] = nodes;
}

void BM_Plain_Query_And_Bare_Fill(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g_Bl_File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the recipe-base file");
        return;
    }
    const std::string query = (QStringLiteral("SELECT l1, l2 FROM ") + Quote_Ident(g_Recipe_Table) +
                               QStringLiteral(" WHERE l15 LIKE '%bld%' ORDER BY l1"))
                                  .toStdString();
    const QIcon icon = Image_Of(imlMainV(), Tree_Image::Dish);
    const QString separator = QStringLiteral("     [");
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        auto* root = new QTreeWidgetItem(tree.get(), QStringList{QStringLiteral("Основная база Колмирт")});
        auto* base = new QTreeWidgetItem(root, QStringList{QStringLiteral("База")});
        state.ResumeTiming();

        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString l1 = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                                 sqlite3_column_bytes(stmt, 0));
            const QString l2 = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                                 sqlite3_column_bytes(stmt, 1));
            auto* node = new QTreeWidgetItem(base, QStringList{l1 + separator + l2 + u']'});
            node->setIcon(0, icon);
        }
        sqlite3_finalize(stmt);

        state.PauseTiming();
        nodes = base->childCount();
        tree.reset();
        state.ResumeTiming();
    }
    sqlite3_close(db);
    if (nodes != g_Dishes)
        state.SkipWithError("the plain query did not find the dishes");
    state.counters["nodes"] = nodes;
}

BENCHMARK(BM_Browser_First_Selection)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Plain_Query_And_Bare_Fill)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Keeps the best time of each benchmark, the one least disturbed by the rest of the machine,
// to print their ratio at the end.
class clsRatio_Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const auto known = m_Times.find(run.run_name.function_name);
                const double time = run.GetAdjustedRealTime();
                if (known == m_Times.end() || time < known->second)
                    m_Times[run.run_name.function_name] = time;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Print_Ratio() const
    {
        const auto browser = m_Times.find("BM_Browser_First_Selection");
        const auto floor = m_Times.find("BM_Plain_Query_And_Bare_Fill");
        if (browser == m_Times.end() || floor == m_Times.end() || floor->second <= 0)
            return;
        std::printf("first selection of a base of %d dishes / plain sqlite3 query + bare tree fill, best of each = %.2f "
                    "(target: at most 2.00)\n",
                    g_Dishes, browser->second / floor->second);
    }

private:
    std::map<std::string, double> m_Times;
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!Set_Up()) {
        std::fprintf(stderr, "bench_browser: the large set could not be made\n");
        return 1;
    }
    clsRatio_Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print_Ratio();
    benchmark::Shutdown();
    return 0;
}
