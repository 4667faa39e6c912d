// The first selection of a recipe base of 2,000 dishes in the recipe-base browser (its dish
// list read and added under the base), against a plain sqlite3 query of the same rows and a
// bare QTreeWidget fill of the same nodes in the same process.

#include "bench/large_set.h"
#include "bench/bench_support.h"
#include "bench/dish_list_floor.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/recipe_browser.h"
#include "model/shared_values.h"

#include <QApplication>
#include <QTreeWidget>

#include <memory>

namespace {

// Set_Up fills these three; the timed functions and the ratio's title read them, so nothing may
// use them earlier.
QString g_Bl_File;
QString g_Recipe_Table;
int g_Dishes = 0;

bool Set_Up()
{
    const QString data = Make_Bases_Folder();
    const Large_Set_Size size;
    if (data.isEmpty() || !Make_Large_Set(data, size))
        return false;
    g_Bl_File = data + u'/' + Bl_List_File;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);
    Connect_Base(Prod_Base_File, Prod_Table);
    Connect_Base(Bl_List_File, Bl_Bases_Table);
    // The bases can be listed only once the connections above are made. The first one's table goes
    // to the plain query, and the expected number of dishes comes from the size the set was made
    // with.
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
        // Each pass needs an unused tree, because it is the first selection of a base that reads
        // its dishes. Building and destroying the tree are kept out of the timing.
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        auto* browser = new clsRecipe_Browser(tree.get(), nullptr);
        browser->Prepare_Tree_Bl();
        QTreeWidgetItem* base = browser->Tree()->Node_By_Key(QStringLiteral("bbl00010001"));
        state.ResumeTiming();

        browser->Tree()->Select_Node(base);

        state.PauseTiming();
        // Counted before the tree goes, since the base's node dies with it.
        nodes = base->childCount();
        tree.reset();
        state.ResumeTiming();
    }
    // Guards the ratio: a base left empty or partly filled would look fast.
    if (nodes != g_Dishes)
        state.SkipWithError("the base did not get its dishes");
    state.counters["nodes"] = nodes;
}

void BM_Plain_Query_And_Bare_Fill(benchmark::State& state) { Plain_Query_And_Bare_Fill(state, g_Bl_File, g_Recipe_Table, g_Dishes); }

BENCHMARK(BM_Browser_First_Selection)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Plain_Query_And_Bare_Fill)->Unit(benchmark::kMillisecond)->MinTime(0.5);

bool Print_Ratio(const clsBest_Time_Reporter& reporter)
{
    // The two names must match the functions registered above; the title can be built here because
    // Set_Up has run by then.
    return reporter.Print_Ratio(QStringLiteral("first selection of a base of %1 dishes / plain sqlite3 query + bare tree fill")
                                    .arg(g_Dishes)
                                    .toStdString(),
                                "BM_Browser_First_Selection", "BM_Plain_Query_And_Bare_Fill", 2.0);
}

}

int main(int argc, char** argv)
{
    // The trees need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Run_Benchmarks(argc, argv, Set_Up, "the large set could not be made", Print_Ratio);
}
