// Costing cards made through the export (Start_Excel once, Preview_Calc per card) against
// a bare UNO loop writing the same cells through the same office connection. Without a
// display the export stores each card as .xlsx and .pdf; the bare loop stores the same.

#include "bench_cards_uno.h"
#include "bench_support.h"

#include "settings/helpers.h"
#include "export/calc_card.h"
#include "pricing/card_figures.h"
#include "export/office.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QDate>

#include <cstdio>

namespace {

const QDate Card_Date(2024, 3, 5);
constexpr double Card_Markup = 10;
constexpr int Card_Slot = 1;

// Where the bare loop stores its workbooks.
QString Bare_Folder;

clsCounting_Messages Messages_Sink;

void Fill_Dish()
{
    const struct
    {
        const char* Name;
        double Brutto;
        double En;
    } lines[] = {
        {"Говядина", 0.12, 6.0},      {"Лук репчатый", 0.05, 1.5}, {"Хлеб пшеничный", 0.02, 0.4},
        {"Молоко", 0.03, 0.9},        {"Соль", 0.002, 0.01},
    };
    Create_Menu_Dishes();
    Menu_Dishes.Set(Card_Slot, std::make_shared<colBludo>());
    for (const auto& line : lines) {
        auto p = Menu_Dishes(Card_Slot)->Add()->clsProds();
        p->FullName = QString::fromUtf8(line.Name);
        p->Brutto = line.Brutto;
        p->En = line.En;
        p->NameND = QStringLiteral("Котлета \"Домашняя\"");
        p->out = QStringLiteral("200/10");
    }
}

void BM_Cards_Export(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const int boxes = Messages_Sink.Boxes;
    for (auto _ : state) {
        if (!Start_Excel()) {
            state.SkipWithError("the office did not start");
            return;
        }
        for (int i = 0; i < cards; ++i)
            Preview_Calc(Card_Slot, Card_Date, Card_Markup, QStringLiteral("12"));
    }
    if (Messages_Sink.Boxes != boxes)
        state.SkipWithError("the cards showed error boxes");
    state.counters["per_card"] =
        benchmark::Counter(double(state.iterations()) * cards, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Cards_Minimal_Uno(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const clsCard_Figures figures = Card_Figures(*Menu_Dishes(Card_Slot), Card_Markup, Read_Card_Figure_Settings(), std::nullopt);
    const rtl::OUString url = Office_Url(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt"));
    static int stored = 0;
    for (auto _ : state) {
        const clsOffice_Link link = Office_Link();
        for (int i = 0; i < cards; ++i)
            Bare_Card(link.Desktop, url, figures, Card_Date, QStringLiteral("12"),
                      QStringLiteral("%1/calc_%2").arg(Bare_Folder).arg(++stored, 3, 10, QLatin1Char('0')));
    }
    state.counters["per_card"] =
        benchmark::Counter(double(state.iterations()) * cards, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Cards_Export)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Cards_Minimal_Uno)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The export's time over the bare loop's for each card count; then the office is let go.
void Print_Ratios(const clsBest_Time_Reporter& reporter)
{
    for (const int cards : {1, 10, 100}) {
        const std::optional<double> e = reporter.Best_Time("BM_Cards_Export", std::to_string(cards));
        const std::optional<double> m = reporter.Best_Time("BM_Cards_Minimal_Uno", std::to_string(cards));
        if (e && m)
            std::printf("N = %d: export %.1f ms per card, bare UNO %.1f ms per card, ratio %.2f\n", cards, *e / cards,
                        *m / cards, *e / *m);
    }
    Excel_App.reset();
}

bool Prepare(const QString& bare_folder)
{
    Bare_Folder = bare_folder;
    Fill_Dish();
    // The office start is paid once, before any timing.
    if (!Start_Excel())
        return false;
    Preview_Calc(Card_Slot, Card_Date, Card_Markup, QStringLiteral("12"));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Shown in a window the cards would only pile up; stored they are written out in full.
    return Run_Office_Benchmarks(argc, argv, Messages_Sink, QStringLiteral(KOLMIRT_BENCH_TEMPLATES "/calc.xlt"), Prepare,
                                 Print_Ratios);
}
