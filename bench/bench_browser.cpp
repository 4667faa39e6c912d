// The first selection of a recipe base of 1,000, 10,000 and 100,000 dishes in the recipe-base
// browser (its dish list read and added under the base), against a plain sqlite3 query of the
// same names through the same index and a bare QTreeWidget fill of the same nodes in the same
// process. A tree key numbers at most 9,999 dishes of a base: the larger bases list their first
// 9,999 dishes and say so once, as the program does. Targets: each at most 1.5 times its floor,
// and 100,000 dishes within 150 ms.

#include "bench/large_set.h"
#include "bench/bench_support.h"
#include "bench/dish_list_floor.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/recipe_browser.h"
#include "model/shared_values.h"

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The dishes of the bases 1, 2 and 3 of the set.
const QList<int> Sizes = {1000, 10000, 100000};
constexpr double Largest_Limit_Ms = 150;

constexpr int Listed = 9999;

QString g_Bl_File;
QList<Recipe_Base_Row> g_Bases;

// The one box a base of more dishes than a key numbers shows; any other ends the benchmark.
class clsKey_Limit_Messages : public clsFailing_Messages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override
    {
        if (!text.startsWith(QStringLiteral("Невозможно обработать данное число: ")))
            return clsFailing_Messages::Msg_Box(text, buttons, icon, title);
        ++Boxes;
        return Msg_Answer::OK;
    }
    int Boxes = 0;
};

clsKey_Limit_Messages g_Messages;

bool Set_Up()
{
    Set_Messages(&g_Messages);
    const QString data = Make_Bases_Folder();
    Large_Set_Size size;
    size.Dishes_Of_Bases = Sizes;
    if (data.isEmpty() || !Make_Large_Set(data, size))
        return false;
    g_Bl_File = data + u'/' + Bl_List_File;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);
    Connect_Base(Prod_Base_File, Prod_Table);
    Connect_Base(Bl_List_File, Bl_Bases_Table);
    g_Bases = Load_Recipe_Bases();
    return g_Bases.size() == Sizes.size();
}

// The base of state.range(0) dishes: its number in the tree.
int Base_Of(const benchmark::State& state) { return int(Sizes.indexOf(int(state.range(0)))) + 1; }

void BM_Browser_First_Selection(benchmark::State& state)
{
    const int number = Base_Of(state);
    const QString key = QStringLiteral("bbl0001%1").arg(number, 4, 10, QChar(u'0'));
    int nodes = 0;
    int boxes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        g_Messages.Boxes = 0;
        auto* browser = new clsRecipe_Browser(tree.get(), nullptr);
        browser->Prepare_Tree_Bl();
        QTreeWidgetItem* base = browser->Tree()->Node_By_Key(key);
        state.ResumeTiming();

        browser->Tree()->Select_Node(base);

        state.PauseTiming();
        nodes = base->childCount();
        boxes = g_Messages.Boxes;
        tree.reset();
        state.ResumeTiming();
    }
    const int dishes = int(state.range(0));
    if (nodes != std::min(dishes, Listed) || boxes != (dishes > Listed ? 1 : 0))
        state.SkipWithError("the base did not get its dishes");
    state.counters["nodes"] = nodes;
}

void BM_Plain_Query_And_Bare_Fill(benchmark::State& state)
{
    Plain_Query_And_Bare_Fill(state, g_Bl_File, g_Bases[Base_Of(state) - 1].BD_Table, int(state.range(0)),
                              Listed);
}

void Sized(benchmark::internal::Benchmark* b)
{
    for (const int size : Sizes)
        b->Arg(size);
    b->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(BM_Browser_First_Selection)->Apply(Sized);
BENCHMARK(BM_Plain_Query_And_Bare_Fill)->Apply(Sized);

bool Print_Ratios(const clsBest_Time_Reporter& reporter)
{
    bool ok = true;
    for (const int size : Sizes) {
        const std::string n = std::to_string(size);
        ok = reporter.Print_Ratio("first selection of a base of " + n + " dishes / plain sqlite3 query + bare tree fill",
                                  "BM_Browser_First_Selection/" + n, "BM_Plain_Query_And_Bare_Fill/" + n, 1.5)
             && ok;
    }
    const std::string largest = std::to_string(Sizes.last());
    const auto median = reporter.Median_Time("BM_Browser_First_Selection", largest);
    const auto best = reporter.Best_Time("BM_Browser_First_Selection", largest);
    if (!median || !best) {
        std::printf("first selection of a base of %s dishes: not measured\n", largest.c_str());
        return false;
    }
    const bool within = *median <= Largest_Limit_Ms;
    std::printf("first selection of a base of %s dishes: median %.0f ms, best %.0f ms (target: at most %.0f ms) %s\n",
                largest.c_str(), *median, *best, Largest_Limit_Ms, within ? "ok" : "OVER");
    return within && ok;
}

}

int main(int argc, char** argv)
{
    // The trees need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Run_Benchmarks(argc, argv, Set_Up, "the large set could not be made", Print_Ratios);
}
