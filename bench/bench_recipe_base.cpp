// Selecting a recipe base of 5,000 dishes in the recipe editor (its dishes read and listed under
// the base, the dish panel emptied), against a plain sqlite3 query of the same rows and a bare
// QTreeWidget fill of the same nodes in the same process.

#include "bench/bench_support.h"
#include "bench/dish_list_floor.h"
#include "bench/large_set.h"
#include "bench/recipe_bench.h"
#include "controls/tree_adapter.h"
#include "data/tables.h"
#include "menu/recipe_browser.h"
#include "model/shared_values.h"
#include "recipes/frm_recipes.h"
#include "recipes/recipe_tree.h"
#include "recipes/recipe_edit_store.h"

#include <QApplication>
#include <QTreeWidget>

#include <memory>

namespace {

// Set_Up asks for this many dishes and the editor benchmark checks the node count against it, but
// the label in Report spells out 5000 and has to be changed by hand.
constexpr int Dishes = 5000;

// Both strings are empty until Set_Up fills them, and the plain benchmark reads them when it runs.
QString g_Bl_File;
QString g_Table;
clsFailing_Messages g_Messages;

bool Set_Up()
{
    Large_Set_Size size;
    size.Products = 2000;
    size.Bases = 1;
    size.Dishes_Per_Base = Dishes;
    size.Price_Rows = 1;
    const QString data = Connect_Recipe_Bench_Bases(size, g_Messages);
    if (data.isEmpty())
        return false;
    g_Bl_File = data + u'/' + Bl_List_File_Name();
    const QList<Recipe_Base> bases = Load_Bases();
    // One base was asked for; the check also keeps front() below from being called on an empty
    // list.
    if (bases.size() != 1)
        return false;
    g_Table = bases.front().Table;
    return true;
}

void BM_Editor_Selects_Base(benchmark::State& state)
{
    auto window = std::make_unique<frmRecipes>();
    clsTree_Adapter* tree = window->findChild<clsRecipe_Browser*>()->Tree();
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->findChild<clsRecipe_Browser*>()->Prepare_Tree_Bl();
        // Looked up anew after each Prepare_Tree_Bl, so no node pointer is carried from one
        // iteration into the next.
        QTreeWidgetItem* base = tree->Node_By_Key(QStringLiteral("bbl00010001"));
        state.ResumeTiming();

        tree->Select_Node(base);

        state.PauseTiming();
        nodes = base->childCount();
        state.ResumeTiming();
    }
    // Only the count of the last iteration is checked; with no iteration run, nodes is still 0 and
    // the result is marked as an error.
    if (nodes != Dishes || !window->findChild<clsRecipe_Tree*>()->Selected_Base())
        state.SkipWithError("the base did not get its dishes");
    state.counters["nodes"] = nodes;
}

void BM_Plain_Query_And_Bare_Fill(benchmark::State& state) { Plain_Query_And_Bare_Fill(state, g_Bl_File, g_Table, Dishes); }

BENCHMARK(BM_Editor_Selects_Base)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(3);
BENCHMARK(BM_Plain_Query_And_Bare_Fill)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(3);

bool Report(const clsRecipe_Reporter& reporter)
{
    return reporter.Check_Ratio(
        "selecting a base of 5000 dishes in the recipe editor / plain sqlite3 query + bare tree fill",
        {"BM_Editor_Selects_Base"}, {"BM_Plain_Query_And_Bare_Fill"}, 2.0);
}

}

int main(int argc, char** argv)
{
    // Comes before QApplication, whose constructor picks the platform plugin.
    Use_Offscreen_Without_Display();
    QApplication app(argc, argv);
    return Run_Recipe_Benchmarks(argc, argv, Set_Up, "the large set could not be made", Report);
}
