// Costing cards made through the export (Start_Excel once, Preview_Calc per card) against
// a bare UNO loop writing the same cells through the same office connection.

#include "settings/helpers.h"
#include "export/calc_card.h"
#include "pricing/card_figures.h"
#include "export/office.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>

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

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

const QDate Card_Date(2024, 3, 5);
constexpr double Card_Markup = 10;
constexpr int Card_Slot = 1;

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

rtl::OUString U(const QString& text) { return To_OUString(text); }

void Set_Text(const Reference<css::table::XCell>& cell, const QString& text)
{
    Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(U(text));
}

template <class T>
void Set_Char(const Reference<T>& range, const char* name, const Any& value)
{
    Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW)->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

// The card of the default layout written straight through UNO: the same cells, the same
// values, bold, italic and borders, without the adapter.
void Minimal_Card(const Reference<css::frame::XComponentLoader>& desktop, const rtl::OUString& template_url,
                  const clsCard_Figures& f)
{
    css::beans::PropertyValue properties[2];
    properties[0].Name = rtl::OUString("AsTemplate");
    properties[0].Value <<= true;
    properties[1].Name = rtl::OUString("Hidden");
    properties[1].Value <<= true;
    Reference<css::frame::XModel> model(
        desktop->loadComponentFromURL(template_url, rtl::OUString("_blank"), 0, css::uno::Sequence<css::beans::PropertyValue>(properties, 2)),
        UNO_QUERY_THROW);
    Reference<css::table::XCellRange> sheet(
        Reference<css::sheet::XSpreadsheetView>(model->getCurrentController(), UNO_QUERY_THROW)->getActiveSheet(), UNO_QUERY_THROW);
    const auto cell = [&](int row, int column) { return sheet->getCellByPosition(column - 1, row - 1); };
    const auto named = [&](const char* address) { return sheet->getCellRangeByName(rtl::OUString::createFromAscii(address)); };

    Set_Text(named("F4")->getCellByPosition(0, 0), f.Dish_Name);
    Set_Text(named("C5")->getCellByPosition(0, 0), Card_Date.toString(QStringLiteral("dd")));
    Set_Text(named("E5")->getCellByPosition(0, 0), Month_Name(Card_Date.toString(QStringLiteral("MM")), false, true));
    Set_Text(named("H5")->getCellByPosition(0, 0), Card_Date.toString(QStringLiteral("yyyy")) + QStringLiteral(" г."));
    Set_Text(named("A3")->getCellByPosition(0, 0), QStringLiteral("КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА № "));
    Set_Text(named("M4")->getCellByPosition(0, 0), QStringLiteral("12"));

    int row = 7;
    for (const clsCard_Line& line : f.Lines) {
        ++row;
        cell(row, 1)->setValue(line.Number);
        Set_Text(cell(row, 2), line.Name);
        cell(row, 9)->setValue(line.Norm.value_or(0));
        cell(row, 10)->setValue(line.Price.value_or(0));
        cell(row, 12)->setValue(line.Summ);
    }

    css::table::BorderLine2 medium;
    medium.LineStyle = css::table::BorderLineStyle::SOLID;
    medium.LineWidth = 62;
    medium.OuterLineWidth = 62;
    css::table::BorderLine2 thin = medium;
    thin.LineWidth = 26;
    thin.OuterLineWidth = 26;
    css::table::TableBorder2 border;
    border.LeftLine = border.TopLine = border.BottomLine = border.RightLine = medium;
    border.IsLeftLineValid = border.IsTopLineValid = border.IsBottomLineValid = border.IsRightLineValid = true;
    border.HorizontalLine = thin;
    border.IsHorizontalLineValid = f.Lines.size() > 1;
    Set_Char(sheet->getCellRangeByPosition(0, 7, 11, row - 1), "TableBorder2", Any(border));

    const Any bold(css::awt::FontWeight::BOLD);
    const auto summary = [&](const QString& label, double value) {
        ++row;
        Set_Text(cell(row, 1), label);
        Set_Char(cell(row, 1), "CharWeight", bold);
        cell(row, 12)->setValue(value);
        Set_Char(sheet->getCellByPosition(11, row - 1), "CharWeight", bold);
    };
    summary(QStringLiteral("Общая стоимость сырьевого набора на 100 блюд"), f.Set_100);
    summary(QStringLiteral("Наценка (10,%):"), f.Markup);
    summary(QStringLiteral("Продажная цена одного блюда"), f.Sale_Price);
    ++row;
    Set_Text(cell(row, 1), QStringLiteral("Выход в готовом виде"));
    Set_Char(cell(row, 1), "CharWeight", bold);
    cell(row, 9)->setFormula(U(QStringLiteral("=\"") + f.Out + QLatin1Char('"')));
    Set_Char(cell(row, 9), "CharWeight", bold);
    row += 1;
    for (const char* text : {"Зав. производством", "Экономист по ценам", "УТВЕРЖДАЮ: Директор"}) {
        ++row;
        Set_Text(cell(row, 2), QString::fromUtf8(text));
        Set_Char(cell(row, 2), "CharWeight", bold);
        Set_Char(cell(row, 2), "CharPosture", Any(css::awt::FontSlant_ITALIC));
    }
    Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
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
    for (auto _ : state) {
        const clsOffice_Link link = Office_Link();
        for (int i = 0; i < cards; ++i)
            Minimal_Card(link.Desktop, url, figures);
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
    QTemporaryDir settings, bases;
    if (!settings.isValid() || !bases.isValid())
        return 1;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Set_Messages(&Messages_Sink);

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
