// Costing cards made through the export (Start_Excel once, Preview_Calc per card) against
// a bare UNO loop writing the same cells through the same office connection. Without a
// display the export stores each card as .xlsx and .pdf; the bare loop stores the same.

#include "bench_cards_uno.h"

#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "export/calc_card.h"
#include "pricing/card_figures.h"
#include "export/office.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/workspace.h"


#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

const QDate Card_Date(2024, 3, 5);
constexpr double Card_Markup = 10;
constexpr int Card_Slot = 1;

// Where the export and the bare loop store their workbooks.
QString Export_Folder;
QString Bare_Folder;

// Counts the boxes a card shows: a benchmark of failing cards measures nothing.
class clsCounting_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons, Msg_Icon, const QString&) override
    {
        ++Boxes;
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return Msg_Answer::OK;
    }
    QString Input_Box(const QString&, const QString&, const QString& preset) override { return preset; }
    int Boxes = 0;
};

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

// Prints, after the table, the export's time over the bare loop's for each card count.
class clsRatio_Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const auto end = name.find('/', slash + 1);
            m_Times[std::stoi(name.substr(slash + 1, end - slash - 1))][name.substr(0, slash)] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [cards, times] : m_Times) {
            const auto e = times.find("BM_Cards_Export");
            const auto m = times.find("BM_Cards_Minimal_Uno");
            if (e == times.end() || m == times.end())
                continue;
            std::printf("N = %d: export %.1f ms per card, bare UNO %.1f ms per card, ratio %.2f\n", cards,
                        e->second / cards, m->second / cards, e->second / m->second);
        }
    }

private:
    std::map<int, std::map<std::string, double>> m_Times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir settings, bases, stored;
    if (!settings.isValid() || !bases.isValid() || !stored.isValid())
        return 1;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Set_Messages(&Messages_Sink);
    Export_Folder = stored.path() + QStringLiteral("/export");
    Bare_Folder = stored.path() + QStringLiteral("/bare");
    QDir().mkpath(Bare_Folder);
    // Shown in a window the cards would only pile up; stored they are written out in full.
    Reg_Save(1, QStringLiteral("Export_Folder"), Export_Folder);
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");

    Bases_Dir = bases.path();
    Templates_Subdir = QStringLiteral("Шаблоны");
    if (!QDir(Bases_Dir).mkpath(Templates_Subdir)
        || !QFile::copy(QStringLiteral(KOLMIRT_BENCH_TEMPLATES "/calc.xlt"), Bases_Dir + QStringLiteral("/Шаблоны/calc.xlt"))) {
        std::fprintf(stderr, "the costing template is not built\n");
        return 1;
    }
    Fill_Dish();

    // The office start is paid once, before any timing.
    if (!Start_Excel())
        return 1;
    Preview_Calc(Card_Slot, Card_Date, Card_Markup, QStringLiteral("12"));

    benchmark::Initialize(&argc, argv);
    clsRatio_Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Excel_App.reset();
    benchmark::Shutdown();
    return Messages_Sink.Boxes == 0 ? 0 : 1;
}
