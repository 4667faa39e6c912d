// The menu sheet of one variant of 100 and of 300 dishes through the menu export (Preview_Menu),
// stored as .xlsx and .pdf, against bare UNO loops writing the same cells into the same template
// and storing it the same way: the block loop, the floor, and the cell-by-cell loop the export
// wrote like before.
//
// Target: the export within 1.1 times the block loop; the cell-by-cell loop and the time of the
// sheet of 300 dishes are printed for information.

#include "bench_cards_uno.h"
#include "bench_support.h"

#include "export/calc_card.h"
#include "export/menu_sheet.h"
#include "export/office.h"
#include "pricing/menu_figures.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <cstdio>

namespace {

QString Bare_Folder;

clsCounting_Messages Messages_Sink;

const char* const Bases[] = {"Супы", "Вторые блюда", "Гарниры", "Салаты", "Напитки"};

// One variant of dishes from five recipe bases, in mixed order.
void Fill_Menu(int dishes)
{
    Menu_Variants = {{QStringLiteral("Основное меню"), QStringLiteral("1")}};
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(1);
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(dishes);
    for (int slot = 1; slot <= dishes; ++slot) {
        auto lines = std::make_shared<colBludo>();
        for (int i = 0; i < 5; ++i) {
            auto p = lines->Add()->clsProds();
            p->FullName = QStringLiteral("Продукт %1").arg(i + 1);
            p->En = 0.05 * (1 + (slot * 5 + i) % 40);
            p->ID = QString::fromUtf8(Bases[(slot * 3) % 5]);
        }
        Menu_Dishes.Set(slot, lines);
        auto header = Variant_Dishes(1)->colBludo()->Add()->clsProds();
        header->FullName = QStringLiteral("Блюдо %1").arg(slot);
        header->out = slot % 2 ? QStringLiteral("200/10") : QStringLiteral("150");
        header->SV = double(slot % 4) * 5;
        header->ID = QString::number(slot);
    }
}

// The sheet's lines as the export computes them, for the bare loops to write.
std::vector<clsMenu_Sheet_Line> Sheet_Lines()
{
    std::vector<clsMenu_Dish> dishes;
    for (const auto& entry : *Variant_Dishes(1)->colBludo()) {
        const auto header = entry->clsProds();
        clsMenu_Dish d;
        d.Name = header->FullName;
        d.Out = header->out;
        d.SV = header->SV;
        const auto lines = Menu_Dishes(header->ID.toInt());
        d.Group = lines->Item(1)->clsProds()->ID;
        for (const auto& line : *lines)
            d.Cost += line->clsProds()->En;
        dishes.push_back(d);
    }
    return Menu_Sheet_Lines(dishes);
}

void BM_Menu_Sheet_Export(benchmark::State& state)
{
    Fill_Menu(int(state.range(0)));
    const int boxes = Messages_Sink.Boxes;
    for (auto _ : state)
        Preview_Menu();
    if (Messages_Sink.Boxes != boxes)
        state.SkipWithError("the export showed message boxes");
}

void Bare_Sheets(benchmark::State& state, bool blocks)
{
    Fill_Menu(int(state.range(0)));
    const rtl::OUString url = Office_Url(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/menucalc.xlt"));
    static int stored = 0;
    for (auto _ : state) {
        const std::vector<clsMenu_Sheet_Line> lines = Sheet_Lines();
        const clsOffice_Link link = Office_Link();
        const QString base = QStringLiteral("%1/menu_%2").arg(Bare_Folder).arg(++stored, 3, 10, QLatin1Char('0'));
        if (blocks)
            Bare_Menu_Sheet_Blocks(url, Menu_Variants.front().Name, lines, base);
        else
            Bare_Menu_Sheet(link.Desktop, url, Menu_Variants.front().Name, lines, base);
    }
}

void BM_Menu_Sheet_Blocks_Uno(benchmark::State& state) { Bare_Sheets(state, true); }
void BM_Menu_Sheet_Per_Cell_Uno(benchmark::State& state) { Bare_Sheets(state, false); }

BENCHMARK(BM_Menu_Sheet_Export)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Menu_Sheet_Blocks_Uno)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Menu_Sheet_Per_Cell_Uno)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

bool Print_Ratio(const clsBest_Time_Reporter& reporter)
{
    bool ok = true;
    for (const char* dishes : {"100", "300"}) {
        const std::string n(dishes);
        ok = reporter.Print_Ratio("menu sheet of " + n + " dishes, export / block loop", "BM_Menu_Sheet_Export/" + n,
                                  "BM_Menu_Sheet_Blocks_Uno/" + n, 1.1)
             && ok;
        reporter.Print_Ratio("menu sheet of " + n + " dishes, export / cell-by-cell loop",
                             "BM_Menu_Sheet_Export/" + n, "BM_Menu_Sheet_Per_Cell_Uno/" + n, 0);
    }
    const std::optional<double> median = reporter.Median_Time("BM_Menu_Sheet_Export/300");
    const std::optional<double> best = reporter.Best_Time("BM_Menu_Sheet_Export/300");
    if (!median || !best) {
        std::printf("the sheet of 300 dishes was not measured\n");
        return false;
    }
    std::printf("menu sheet of 300 dishes, stored: median %.0f ms, best %.0f ms (for information)\n", *median, *best);
    Excel_App.reset();
    return ok;
}

bool Prepare(const QString& bare_folder)
{
    Bare_Folder = bare_folder;
    Fill_Menu(100);
    // The office is started once, before any timing.
    Preview_Menu();
    return Excel_App != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    return Run_Office_Benchmarks(argc, argv, Messages_Sink, QStringLiteral(KOLMIRT_BENCH_TEMPLATES "/menucalc.xlt"),
                                 Prepare, Print_Ratio);
}
