// The costing cards of a whole menu of 100 dishes through the menu window's command
// (Calc_Prev_All: the program's office and its helper offices, started before the timing,
// storing the cards side by side), stored as .xlsx and .pdf, against the bare UNO loops of the
// card benchmark writing and storing the same cards: the block loop over as many offices side
// by side, the floor, and as references the block loop and the cell-by-cell loop the export
// wrote like before, both through the program's office alone.
//
// Target: the command within 1.1 times the floor; the references and the time of the 100 cards
// are printed for information.

#include "bench_cards_uno.h"
#include "bench_support.h"

#include "export/calc_card.h"
#include "export/office.h"
#include "menu/costing_commands.h"
#include "settings/helpers.h"
#include "model/shared_values.h"
#include "model/workspace.h"


#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Slots run from 1 to 100. Dealt out in turn over 3 variants, that gives 34 dishes to the first
// variant and 33 to each of the others.
constexpr int Dish_Count = 100;
constexpr int Variant_Count = 3;
const QDate Card_Date(2024, 3, 5);

QString Bare_Folder;
// Filled by Fill_Menu, then handed to the command and walked by the bare loops, so both sides
// cover the same dishes in the same order.
QStringList Tree_Keys;

clsCounting_Messages Messages_Sink;

const char* const Products[] = {"Говядина", "Картофель", "Морковь", "Лук репчатый", "Масло сливочное",
                                "Молоко", "Мука пшеничная", "Соль", "Сахар", "Капуста белокочанная"};
const char* const Bases[] = {"Сборник рецептур 1996", "Сборник рецептур 2004", "Диетическое питание"};

// Dishes of 4 to 8 lines, spread over the variants, each variant's dishes in tree order.
void Fill_Menu()
{
    Menu_Variants.clear();
    // Clear before Resize drops the earlier contents, so a second call starts from empty variants
    // instead of appending to them. The collections count from 1, unlike Menu_Variants and Bases.
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(Variant_Count);
    for (int j = 1; j <= Variant_Count; ++j)
        Menu_Variants.push_back({QStringLiteral("Вариант %1").arg(j), QString::number(j)});
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(Dish_Count);
    for (int slot = 1; slot <= Dish_Count; ++slot) {
        // Deals the slots out in turn: slots 1, 2, 3 go to variants 1, 2, 3 and slot 4 to variant
        // 1 again. The bare loops invert this to find a dish's header, so the two must change
        // together.
        const int j = 1 + (slot - 1) % Variant_Count;
        auto lines = std::make_shared<colBludo>();
        // Slot 5 gives 4 lines, slot 1 gives 5 and slot 9 gives 8. With at most 8 lines and 10
        // products, no product repeats within a dish.
        const int line_count = 4 + slot % 5;
        for (int i = 0; i < line_count; ++i) {
            auto p = lines->Add()->clsProds();
            p->FullName = QString::fromUtf8(Products[(slot + i) % 10]);
            p->NameND = QStringLiteral("Блюдо %1").arg(slot);
            p->out = slot % 2 ? QStringLiteral("200/10") : QStringLiteral("150");
            p->Brutto = 0.01 * (1 + (slot * 7 + i * 3) % 20);
            p->En = 0.05 * (1 + (slot * 5 + i) % 40);
            // On a line the ID holds the name of the recipe base, while on a header it holds the
            // slot number of the dish's lines in Menu_Dishes.
            p->ID = QString::fromUtf8(Bases[j - 1]);
        }
        Menu_Dishes.Set(slot, lines);
        // Headers are appended in slot order, which fixes a dish's place in its variant at (slot -
        // 1) / Variant_Count + 1.
        auto header = Variant_Dishes(j)->colBludo()->Add()->clsProds();
        header->FullName = QStringLiteral("Блюдо %1").arg(slot);
        header->out = lines->Item(1)->clsProds()->out;
        header->SV = double(slot % 4) * 5;
        header->ID = QString::number(slot);
    }
    // One group per variant: the variant node, its group node, its dishes.
    Tree_Keys.clear();
    for (int j = 1; j <= Variant_Count; ++j) {
        Tree_Keys << QStringLiteral("mmn") + Code4(j) << QStringLiteral("smn") + Code4(j) + Code4(1);
        for (const auto& entry : *Variant_Dishes(j)->colBludo())
            Tree_Keys << QStringLiteral("blu") + Code4(j) + Code4(entry->clsProds()->ID.toInt());
    }
}

void BM_Menu_Cards_Export(benchmark::State& state)
{
    // The box counter runs on across repetitions, so a run is judged by the change from its own
    // start and not against zero.
    const int boxes = Messages_Sink.Boxes;
    for (auto _ : state)
        Calc_Prev_All(Tree_Keys, Card_Date);
    if (Messages_Sink.Boxes != boxes)
        state.SkipWithError("the cards showed message boxes");
    // A rate inverted is seconds per card: 100 cards in 15 s show as 0.15.
    state.counters["per_card"] = benchmark::Counter(double(state.iterations()) * Dish_Count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Bare_Menu_Cards(benchmark::State& state, bool blocks)
{
    const clsCard_Figure_Settings settings = Read_Card_Figure_Settings();
    const rtl::OUString url = Office_Url(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt"));
    // Static, so the numbering goes on through repetitions and through both the block and the
    // cell-by-cell run, and no file name comes up twice.
    static int stored = 0;
    for (auto _ : state) {
        const clsOffice_Link link = Office_Link();
        for (const QString& key : Tree_Keys) {
            // Only the dish keys stand for cards; the variant and group keys, 6 of the 106, are
            // passed over.
            if (!key.startsWith(QLatin1String("blu")))
                continue;
            const int slot = Key_Last_Num(key);
            // Inverts the dealing in Fill_Menu: slot 5 gives (5 - 1) / 3 + 1 = 2, the second dish
            // of variant 2, after slot 2.
            const auto header = Variant_Dishes(Key_First_Num(key))->colBludo()->Item((slot - 1) / Variant_Count + 1)->clsProds();
            const clsCard_Figures figures = Card_Figures(*Menu_Dishes(slot), header->SV, settings, std::nullopt);
            (blocks ? Bare_Card_Blocks : Bare_Card)(link.Desktop, url, figures, Card_Date, QString(),
                                                    QStringLiteral("%1/calc_%2").arg(Bare_Folder).arg(++stored, 3, 10, QLatin1Char('0')),
                                                    false);
        }
    }
    state.counters["per_card"] = benchmark::Counter(double(state.iterations()) * Dish_Count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The block loop over the offices the command uses, each taking the next card as the command's
// do; the figures are worked out first, on this thread, as the command works them out.
void BM_Menu_Cards_Side_By_Side_Uno(benchmark::State& state)
{
    const clsCard_Figure_Settings settings = Read_Card_Figure_Settings();
    const rtl::OUString url = Office_Url(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt"));
    // Prepare makes the same call with the same count, so the offices used here have been started
    // before the timing.
    const int offices = Card_Offices(Dish_Count);
    // Atomic because the office threads number their files from it at the same time.
    static std::atomic<int> stored = 0;
    for (auto _ : state) {
        std::vector<clsCard_Figures> cards;
        for (const QString& key : Tree_Keys) {
            if (!key.startsWith(QLatin1String("blu")))
                continue;
            const int slot = Key_Last_Num(key);
            const auto header = Variant_Dishes(Key_First_Num(key))->colBludo()->Item((slot - 1) / Variant_Count + 1)->clsProds();
            cards.push_back(Card_Figures(*Menu_Dishes(slot), header->SV, settings, std::nullopt));
        }
        // The shared index hands each card to one thread, and a quicker office simply takes more
        // of them. Each thread stops on its first index past the end, so with 100 cards and 4
        // offices the counter finishes at 104.
        std::atomic<size_t> next = 0;
        std::vector<std::thread> threads;
        for (int office = 0; office < offices; ++office) {
            // The office number is captured by value because the loop changes it while the thread
            // may not have started yet. The rest is captured by reference and must outlive the
            // join below.
            threads.emplace_back([&, office] {
                Bare_Office_Slot = office;
                const clsOffice_Link link = Office_Link({}, Office_Start_Limit, office);
                for (size_t i; (i = next++) < cards.size();)
                    Bare_Card_Blocks(link.Desktop, url, cards[i], Card_Date, QString(),
                                     QStringLiteral("%1/side_%2").arg(Bare_Folder).arg(++stored, 3, 10, QLatin1Char('0')));
            });
        }
        // Joining inside the timed loop makes the measurement last until the slowest office has
        // stored its last card, and keeps cards and next alive while threads use them.
        for (std::thread& thread : threads)
            thread.join();
    }
    state.counters["offices"] = offices;
    state.counters["per_card"] = benchmark::Counter(double(state.iterations()) * Dish_Count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Menu_Cards_Blocks_Uno(benchmark::State& state) { Bare_Menu_Cards(state, true); }
void BM_Menu_Cards_Per_Cell_Uno(benchmark::State& state) { Bare_Menu_Cards(state, false); }

// One iteration stores the whole menu, and three repetitions give the median and best their
// samples. Real time is needed because the work happens in other threads and processes, which the
// main thread's CPU time would miss.
BENCHMARK(BM_Menu_Cards_Export)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Menu_Cards_Side_By_Side_Uno)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Menu_Cards_Blocks_Uno)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Menu_Cards_Per_Cell_Uno)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

bool Print_Ratio(const clsBest_Time_Reporter& reporter)
{
    std::printf("offices side by side: %d\n", Card_Offices(Dish_Count));
    bool ok = reporter.Print_Ratio(std::to_string(Dish_Count) + " stored cards of a menu, command / block loop side by side",
                                   "BM_Menu_Cards_Export", "BM_Menu_Cards_Side_By_Side_Uno", 1.1);
    reporter.Print_Ratio(std::to_string(Dish_Count) + " stored cards of a menu, command / block loop in one office",
                         "BM_Menu_Cards_Export", "BM_Menu_Cards_Blocks_Uno", 0);
    reporter.Print_Ratio(std::to_string(Dish_Count) + " stored cards of a menu, command / cell-by-cell loop",
                         "BM_Menu_Cards_Export", "BM_Menu_Cards_Per_Cell_Uno", 0);
    const std::optional<double> median = reporter.Median_Time("BM_Menu_Cards_Export");
    const std::optional<double> best = reporter.Best_Time("BM_Menu_Cards_Export");
    if (!median || !best) {
        std::printf("the command was not measured\n");
        return false;
    }
    std::printf("%d stored cards of a menu: median %.1f s, best %.1f s (for information)\n", Dish_Count, *median / 1000,
                *best / 1000);
    return ok;
}

bool Prepare(const QString& bare_folder)
{
    Bare_Folder = bare_folder;
    // The menu must be filled first, since the preview below and all the benchmarks read it.
    Fill_Menu();
    // The offices are started once, before any timing.
    if (!Start_Excel())
        return false;
    Preview_Calc(1, Card_Date, 0, QString());
    try {
        // Counts from 1 because slot 0 is the program's own office, already started above. If
        // Card_Offices gives 1, no helper is started.
        for (int office = 1; office < Card_Offices(Dish_Count); ++office)
            Office_Link({}, Office_Start_Limit, office);
    } catch (const clsError& e) {
        std::printf("a helper office did not start: %s\n", qPrintable(e.Description()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return Run_Office_Benchmarks(argc, argv, Messages_Sink, QStringLiteral(KOLMIRT_BENCH_TEMPLATES "/calc.xlt"), Prepare,
                                 Print_Ratio);
}
