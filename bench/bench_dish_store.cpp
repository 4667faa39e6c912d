// Storing a changed dish of 30 lines in a base of 2,000 dishes through the recipe editor's
// store, against the plain sqlite3 delete and insert of its rows in one transaction.

#include "bench/bench_support.h"
#include "bench/large_set.h"
#include "bench/recipe_bench.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "recipes/recipe_edit_store.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Both benchmarks rewrite the same dish in the same table, so each finds and replaces the rows the
// other left. Set_Up puts that dish, its table and the path of the base file into the globals they
// read, and must therefore have succeeded before either runs. Report then holds the time of the
// editor's store against that of the plain statements, with a ratio of 2.0 as the limit.
constexpr int Lines = 30;

QString g_Bl_File;
QString g_Table;
Dish g_Dish;
clsFailing_Messages g_Messages;

bool Set_Up()
{
    Large_Set_Size size;
    size.Products = 2000;
    size.Bases = 1;
    size.Price_Rows = 1;
    const QString data = Connect_Recipe_Bench_Bases(size, g_Messages);
    if (data.isEmpty())
        return false;
    g_Bl_File = data + u'/' + Bl_List_File_Name();
    g_Table = Load_Bases().front().Table;
    const QStringList names = Dish_Names(g_Table);
    if (names.size() < 1000)
        return false;
    // A dish in the middle of the base, given 30 lines.
    const auto dish = Load_Dish(g_Table, names[names.size() / 2]);
    if (!dish)
        return false;
    g_Dish = *dish;
    while (g_Dish.Lines.size() < Lines)
        g_Dish.Lines.append(g_Dish.Lines[g_Dish.Lines.size() % std::max<qsizetype>(1, dish->Lines.size())]);
    // Cuts a dish that had more than 30 lines to begin with.
    g_Dish.Lines.resize(Lines);
    // Stored now so that the first measured round already replaces 30 lines.
    Save_Dish(g_Table, g_Dish.Name, g_Dish);
    return true;
}

void BM_Store_Changed_Dish(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Dish changed = g_Dish;
        ++round;
        // Neighbouring rounds get different weights, so a save never meets the lines it stored
        // last: round 6 gives "106,5", round 7 "100,5", round 8 "101,5".
        for (Dish_Line& line : changed.Lines)
            line.Gross = QString::number(100 + round % 7) + QStringLiteral(",5");
        state.ResumeTiming();

        Save_Dish(g_Table, g_Dish.Name, changed);
    }
    // Read back after the loop, where it costs no measured time.
    if (int(Load_Dish(g_Table, g_Dish.Name)->Lines.size()) != Lines)
        state.SkipWithError("the dish did not keep its lines");
}

void BM_Plain_Delete_And_Insert(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g_Bl_File.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the recipe-base file");
        return;
    }
    const std::string table = Quote_Ident(g_Table).toStdString();
    const std::string name = g_Dish.Name.toStdString();
    const std::string remove = "DELETE FROM " + table + " WHERE l1 = ?";
    const std::string insert = "INSERT INTO " + table + " (l1, l2, l3, l13, l14, l15, l17, l18, l20, l21) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The dish's own row comes first, then one row per line, 31 in all. Each row has ten values in
    // the order of the columns in insert, and they are converted here so that the loop times only
    // the database work.
    std::vector<std::vector<std::string>> rows{{name, g_Dish.Out.toStdString(), g_Dish.Code.toStdString(), "0", "", "bld", "", "", "", ""}};
    for (const Dish_Line& line : g_Dish.Lines)
        rows.push_back({name, "", "", "", line.Code.toStdString(), "prod", "101.5", QString(line.Net).replace(u',', u'.').toStdString(),
                        line.Short_Name.toStdString(), line.Full_Name.toStdString()});
    for (auto _ : state) {
        // The delete and the inserts share one transaction, so each round pays for a single
        // commit.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, remove.c_str(), -1, &stmt, nullptr);
        // SQLITE_STATIC makes no copy of the text, which holds because name outlives the
        // statement.
        sqlite3_bind_text(stmt, 1, name.c_str(), int(name.size()), SQLITE_STATIC);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        Plain_Insert_Rows(db, insert, rows);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows.size());
}

BENCHMARK(BM_Store_Changed_Dish)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(20);
BENCHMARK(BM_Plain_Delete_And_Insert)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(20);

bool Report(const clsRecipe_Reporter& reporter)
{
    return reporter.Check_Ratio("storing a changed dish of 30 lines / plain sqlite3 delete and insert of its rows",
                                {"BM_Store_Changed_Dish"}, {"BM_Plain_Delete_And_Insert"}, 2.0);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return Run_Recipe_Benchmarks(argc, argv, Set_Up, "the large set could not be made", Report);
}
