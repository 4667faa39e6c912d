#pragma once

// What the recipe editor's benchmarks share: a reporter that prints the ratios best of each
// beside median of each, the main that judges them against their targets, the set-up of their
// bases and the plain inserts of their floors.

#include "bench/bench_support.h"
#include "bench/large_set.h"
#include "data/connection_layer.h"
#include "data/tables.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The times of every repetition kept as by every benchmark here, judged on the medians.
class clsRecipe_Reporter : public clsBest_Time_Reporter
{
public:
    // The sum of the best (median) times of several benchmarks: a floor made of parts.
    std::optional<double> Sum(const std::vector<std::string>& names, bool median) const
    {
        double sum = 0;
        for (const std::string& name : names) {
            const std::optional<double> t = median ? Median_Time(name) : Best_Time(name);
            if (!t)
                return std::nullopt;
            sum += *t;
        }
        return sum;
    }

    // Prints "<text>: median <ratio>, best of each <ratio> (target: at most <target>) ok" (or
    // OVER); true when the ratio of the medians is within the target. A side not measured fails.
    bool Check_Ratio(const std::string& text, const std::vector<std::string>& ours,
                     const std::vector<std::string>& floor, double target) const
    {
        const auto best_ours = Sum(ours, false), best_floor = Sum(floor, false);
        const auto median_ours = Sum(ours, true), median_floor = Sum(floor, true);
        if (!best_ours || !best_floor || *best_floor <= 0 || !median_ours || !median_floor || *median_floor <= 0) {
            std::printf("%s: not measured\n", text.c_str());
            return false;
        }
        const double median = *median_ours / *median_floor;
        std::printf("%s: median %.2f, best of each %.2f (target: at most %.2f) %s\n", text.c_str(), median,
                    *best_ours / *best_floor, target, median <= target ? "ok" : "OVER");
        return median <= target;
    }

    // Prints "<text>: median <t> ms, best <t> ms (for information)": a time judged by no target
    // of its own.
    bool Print_Time(const std::string& text, const std::string& name) const
    {
        const auto best = Best_Time(name), median = Median_Time(name);
        if (!best || !median) {
            std::printf("%s: not measured\n", text.c_str());
            return false;
        }
        std::printf("%s: median %.1f ms, best %.1f ms (for information)\n", text.c_str(), *median, *best);
        return true;
    }
};

// Runs set_up (on failure says "<program>: <failure>" and returns 1), the benchmarks the command
// line picks, then report; returns 0 when report answers true, else 1.
inline int Run_Recipe_Benchmarks(int argc, char** argv, const std::function<bool()>& set_up, const char* failure,
                                 const std::function<bool(const clsRecipe_Reporter&)>& report)
{
    benchmark::Initialize(&argc, argv);
    if (!set_up()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure);
        return 1;
    }
    clsRecipe_Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return report(reporter) ? 0 : 1;
}

// Widgets need a screen; without a display they are drawn offscreen.
inline void Use_Offscreen_Without_Display()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Settings in a temporary folder, the large set of `size` made in a temporary bases folder, every
// box ending the benchmark through `messages`, and the three bases connected. Returns the data
// folder, empty when any of it failed.
inline QString Connect_Recipe_Bench_Bases(const Large_Set_Size& size, clsFailing_Messages& messages)
{
    if (Temporary_Settings().isEmpty())
        return QString();
    const QString data = Make_Bases_Folder();
    if (data.isEmpty() || !Make_Large_Set(data, size))
        return QString();
    Set_Messages(&messages);
    Init_Base_List();
    Connect_Base(Calc_Base_File_Name(), Nakl_Table_Name());
    Connect_Base(Prod_Base_File_Name(), Prod_Table_Name());
    Connect_Base(Bl_List_File_Name(), Bl_Bases_Table_Name());
    return data;
}

// The rows of ten texts inserted by `insert` (ten bound values), an empty text stored as null,
// through one statement compiled once, within the caller's transaction.
inline void Plain_Insert_Rows(sqlite3* db, const std::string& insert, const std::vector<std::vector<std::string>>& rows)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr);
    for (const auto& row : rows) {
        for (int c = 0; c < 10; ++c) {
            if (row[std::size_t(c)].empty())
                sqlite3_bind_null(stmt, c + 1);
            else
                sqlite3_bind_text(stmt, c + 1, row[std::size_t(c)].c_str(), int(row[std::size_t(c)].size()), SQLITE_STATIC);
        }
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}
