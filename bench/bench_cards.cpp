// Costing cards made through the export (Start_Excel once, Preview_Calc per card) against bare
// UNO loops writing the same cells: the block loop, the floor, and the cell-by-cell loop, the
// reference of the writing the export did before it wrote by blocks. Without a display the
// export and the loops store each card as .xlsx and .pdf; the export has the .pdf made by a
// helper office while its own stores the .xlsx, and so does the floor of the stored cards (the
// block loop in one office is printed beside it). The shown cards are measured by a child run
// of this benchmark on a virtual display of its own.
//
// Targets: the export, stored or shown, within 1.15 times the block loop. The cell-by-cell loop
// (the old slow way on purpose) and the block loop in one office are printed for information.

#include "bench_cards_uno.h"
#include "bench_support.h"

#include "settings/helpers.h"
#include "export/calc_card.h"
#include "pricing/card_figures.h"
#include "export/office.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QDate>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const QDate Card_Date(2024, 3, 5);
constexpr double Card_Markup = 10;
constexpr int Card_Slot = 1;
const char* const Shown_Switch = "--shown";

// Where the bare loops store their workbooks.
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

void Per_Card(benchmark::State& state, int cards)
{
    state.counters["per_card"] =
        benchmark::Counter(double(state.iterations()) * cards, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
    Per_Card(state, cards);
}

using Bare_Writer = void (*)(const com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader>&,
                             const rtl::OUString&, const clsCard_Figures&, const QDate&, const QString&, const QString&, bool);

// The card's figures and the template, worked out before the timing.
struct clsBare_Card
{
    clsCard_Figures Figures = Card_Figures(*Menu_Dishes(Card_Slot), Card_Markup, Read_Card_Figure_Settings(), std::nullopt);
    rtl::OUString Url = Office_Url(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt"));
};

void Bare_Cards(benchmark::State& state, Bare_Writer write)
{
    const int cards = int(state.range(0));
    const clsBare_Card card;
    static int stored = 0;
    for (auto _ : state) {
        const clsOffice_Link link = Office_Link();
        for (int i = 0; i < cards; ++i)
            write(link.Desktop, card.Url, card.Figures, Card_Date, QStringLiteral("12"),
                  QStringLiteral("%1/calc_%2").arg(Bare_Folder).arg(++stored, 3, 10, QLatin1Char('0')), false);
    }
    Per_Card(state, cards);
}

void BM_Cards_Blocks_Uno(benchmark::State& state) { Bare_Cards(state, Bare_Card_Blocks); }

// The block loop with the .pdf of each card made by the helper office at the same time, when
// the export makes it so.
void BM_Cards_Blocks_Pdf_Beside_Uno(benchmark::State& state)
{
    if (!Pdf_Made_Beside()) {
        Bare_Cards(state, Bare_Card_Blocks);
        return;
    }
    const int cards = int(state.range(0));
    const clsBare_Card card;
    static int stored = 0;
    for (auto _ : state) {
        const clsOffice_Link link = Office_Link();
        const clsOffice_Link helper = Office_Link({}, Office_Start_Limit, 1);
        for (int i = 0; i < cards; ++i) {
            const QString base = QStringLiteral("%1/beside_%2").arg(Bare_Folder).arg(++stored, 3, 10, QLatin1Char('0'));
            std::thread pdf([&] {
                Bare_Office_Slot = 1;
                Bare_Store_Xlsx = false;
                Bare_Card_Blocks(helper.Desktop, card.Url, card.Figures, Card_Date, QStringLiteral("12"), base, false);
            });
            Bare_Store_Pdf = false;
            Bare_Card_Blocks(link.Desktop, card.Url, card.Figures, Card_Date, QStringLiteral("12"), base, false);
            Bare_Store_Pdf = true;
            pdf.join();
        }
    }
    Per_Card(state, cards);
}
void BM_Cards_Per_Cell_Uno(benchmark::State& state) { Bare_Cards(state, Bare_Card); }

// ---- Shown cards: one card a time in a window of its own, every window closed between them.

void Close_Shown(benchmark::State& state)
{
    state.PauseTiming();
    Bare_Close_All(Office_Link().Desktop);
    state.ResumeTiming();
}

void BM_Shown_Card_Export(benchmark::State& state)
{
    const int boxes = Messages_Sink.Boxes;
    for (auto _ : state) {
        if (!Start_Excel()) {
            state.SkipWithError("the office did not start");
            return;
        }
        Preview_Calc(Card_Slot, Card_Date, Card_Markup, QStringLiteral("12"));
        Close_Shown(state);
    }
    if (Messages_Sink.Boxes != boxes)
        state.SkipWithError("the cards showed error boxes");
}

void Bare_Shown_Card(benchmark::State& state, Bare_Writer write)
{
    const clsBare_Card card;
    for (auto _ : state) {
        write(Office_Link().Desktop, card.Url, card.Figures, Card_Date, QStringLiteral("12"), QString(), true);
        Close_Shown(state);
    }
}

void BM_Shown_Card_Blocks_Uno(benchmark::State& state) { Bare_Shown_Card(state, Bare_Card_Blocks); }
void BM_Shown_Card_Per_Cell_Uno(benchmark::State& state) { Bare_Shown_Card(state, Bare_Card); }

bool g_Shown = false;
int g_Argc = 0;
char** g_Argv = nullptr;
bool Run_Shown(int argc, char** argv);

void Register()
{
    if (g_Shown) {
        for (auto* b : {benchmark::RegisterBenchmark("BM_Shown_Card_Export", BM_Shown_Card_Export),
                        benchmark::RegisterBenchmark("BM_Shown_Card_Blocks_Uno", BM_Shown_Card_Blocks_Uno),
                        benchmark::RegisterBenchmark("BM_Shown_Card_Per_Cell_Uno", BM_Shown_Card_Per_Cell_Uno)})
            b->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
        return;
    }
    for (auto* b : {benchmark::RegisterBenchmark("BM_Cards_Export", BM_Cards_Export),
                    benchmark::RegisterBenchmark("BM_Cards_Blocks_Pdf_Beside_Uno", BM_Cards_Blocks_Pdf_Beside_Uno),
                    benchmark::RegisterBenchmark("BM_Cards_Blocks_Uno", BM_Cards_Blocks_Uno),
                    benchmark::RegisterBenchmark("BM_Cards_Per_Cell_Uno", BM_Cards_Per_Cell_Uno)})
        b->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
}

bool Print_Ratios(const clsBest_Time_Reporter& reporter)
{
    if (g_Shown) {
        bool ok = reporter.Print_Ratio("shown card under Xvfb, export / block loop", "BM_Shown_Card_Export",
                                       "BM_Shown_Card_Blocks_Uno", 1.15);
        reporter.Print_Ratio("shown card under Xvfb, export / cell-by-cell loop", "BM_Shown_Card_Export",
                             "BM_Shown_Card_Per_Cell_Uno", 0);
        Excel_App.reset();
        return ok;
    }
    for (const char* name : {"BM_Cards_Export/10", "BM_Cards_Blocks_Pdf_Beside_Uno/10", "BM_Cards_Blocks_Uno/10",
                             "BM_Cards_Per_Cell_Uno/10"})
        if (const auto time = reporter.Median_Time(name))
            std::printf("%s: %.1f ms a stored card (median, for information)\n", name, *time / 10);
    bool ok = true;
    for (const char* cards : {"1", "10"}) {
        const std::string n(cards);
        ok = reporter.Print_Ratio(n + " stored cards (xlsx and pdf), export / block loop with the pdf beside",
                                  "BM_Cards_Export/" + n, "BM_Cards_Blocks_Pdf_Beside_Uno/" + n, 1.15)
             && ok;
        reporter.Print_Ratio(n + " stored cards (xlsx and pdf), export / block loop in one office", "BM_Cards_Export/" + n,
                             "BM_Cards_Blocks_Uno/" + n, 0);
        reporter.Print_Ratio(n + " stored cards (xlsx and pdf), export / cell-by-cell loop", "BM_Cards_Export/" + n,
                             "BM_Cards_Per_Cell_Uno/" + n, 0);
    }
    Excel_App.reset();
    std::fflush(stdout);
    return Run_Shown(g_Argc, g_Argv) && ok;
}

bool Prepare(const QString& bare_folder)
{
    Bare_Folder = bare_folder;
    Fill_Dish();
    // The office starts are paid once, before any timing: the helper office that makes the
    // stored cards' .pdf starts in the background and is waited for here.
    if (!Start_Excel())
        return false;
    if (!g_Shown) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Pdf_Made_Beside() && QThread::idealThreadCount() >= 4 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::printf("the .pdf of a stored card made beside: %s\n", Pdf_Made_Beside() ? "yes" : "no");
    }
    Preview_Calc(Card_Slot, Card_Date, Card_Markup, QStringLiteral("12"));
    if (g_Shown)
        Bare_Close_All(Office_Link().Desktop);
    return true;
}

// The shown cards, in a child run on a display of its own; its output is passed on.
bool Run_Shown(int argc, char** argv)
{
    clsBench_Display display;
    // Numbers of its own, clear of the ones the tests take.
    const QByteArray name = display.Start(150, 170);
    if (name.isEmpty()) {
        std::printf("shown cards: no virtual display (Xvfb) could be started\n");
        return false;
    }
    QStringList arguments{QString::fromLatin1(Shown_Switch)};
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QString::fromLocal8Bit(argv[0]), arguments);
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit) {
        std::printf("shown cards: the run on %s ended abnormally\n", name.constData());
        return false;
    }
    return child.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    if (argc > 1 && qstrcmp(argv[1], Shown_Switch) == 0) {
        g_Shown = true;
        args.erase(args.begin() + 1);
    }
    g_Argc = argc;
    g_Argv = argv;
    Register();
    return Run_Office_Benchmarks(int(args.size()), args.data(), Messages_Sink,
                                 QStringLiteral(KOLMIRT_BENCH_TEMPLATES "/calc.xlt"), Prepare, Print_Ratios, g_Shown);
}
