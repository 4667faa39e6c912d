// The menu sheet of a variant of 100 dishes through the menu export (Preview_Menu) against a
// bare UNO loop writing the same cells into the same template and storing it the same way.

#include "bench_cards_uno.h"
#include "bench_support.h"

#include "export/calc_card.h"
#include "export/menu_sheet.h"
#include "export/office.h"
#include "pricing/menu_figures.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>


#include <cstdio>

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

constexpr int Dish_Count = 100;

QString Bare_Folder;

clsCounting_Messages Messages_Sink;

const char* const Bases[] = {"Супы", "Вторые блюда", "Гарниры", "Салаты", "Напитки"};

// One variant of 100 dishes from five recipe bases, in mixed order.
void Fill_Menu()
{
    Menu_Variants = {{QStringLiteral("Основное меню"), QStringLiteral("1")}};
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(1);
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(Dish_Count);
    for (int slot = 1; slot <= Dish_Count; ++slot) {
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

// The sheet's lines as the export computes them, for the bare loop to write.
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

void Set_Text(const Reference<css::table::XCell>& cell, const QString& text)
{
    Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(To_OUString(text));
}

void BM_Menu_Sheet_Export(benchmark::State& state)
{
    const int boxes = Messages_Sink.Boxes;
    for (auto _ : state)
        Preview_Menu();
    if (Messages_Sink.Boxes != boxes)
        state.SkipWithError("the export showed message boxes");
}

void BM_Menu_Sheet_Bare_Uno(benchmark::State& state)
{
    const rtl::OUString url = Office_Url(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/menucalc.xlt"));
    static int stored = 0;
    for (auto _ : state) {
        const std::vector<clsMenu_Sheet_Line> lines = Sheet_Lines();
        const clsOffice_Link link = Office_Link();
        const Reference<css::frame::XModel> model = Bare_Open(link.Desktop, url);
        Reference<css::table::XCellRange> sheet(
            Reference<css::sheet::XSpreadsheetView>(model->getCurrentController(), UNO_QUERY_THROW)->getActiveSheet(),
            UNO_QUERY_THROW);
        int row = Menu_First_Row - 1;
        for (const clsMenu_Sheet_Line& line : lines) {
            const auto cell = [&](int column) { return sheet->getCellByPosition(column - 1, row); };
            if (line.Group) {
                Set_Text(cell(Menu_Name_Col), line.Name);
                Reference<css::beans::XPropertySet>(cell(Menu_Name_Col), UNO_QUERY_THROW)
                    ->setPropertyValue(rtl::OUString("CharWeight"), Any(css::awt::FontWeight::BOLD));
            } else {
                cell(Menu_First_Col)->setFormula(To_OUString(QStringLiteral("=\"") + line.Number + QLatin1Char('"')));
                Set_Text(cell(Menu_Name_Col), line.Name);
                Set_Text(cell(Menu_Out_Col), line.Out);
                Set_Text(cell(Menu_Price_Col), line.Price);
            }
            ++row;
        }
        Bare_Store_And_Close(model, QStringLiteral("%1/menu_%2").arg(Bare_Folder).arg(++stored, 3, 10, QLatin1Char('0')));
    }
}

BENCHMARK(BM_Menu_Sheet_Export)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Menu_Sheet_Bare_Uno)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void Print_Ratio(const clsBest_Time_Reporter& reporter)
{
    const std::optional<double> e = reporter.Best_Time("BM_Menu_Sheet_Export");
    const std::optional<double> b = reporter.Best_Time("BM_Menu_Sheet_Bare_Uno");
    if (e && b)
        std::printf("menu sheet of %d dishes: export %.1f ms, bare UNO %.1f ms, ratio %.2f (target 1.25)\n", Dish_Count,
                    *e, *b, *e / *b);
}

bool Prepare(const QString& bare_folder)
{
    Bare_Folder = bare_folder;
    Fill_Menu();
    // The office is started once, before any timing.
    Preview_Menu();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return Run_Office_Benchmarks(argc, argv, Messages_Sink, QStringLiteral(KOLMIRT_BENCH_TEMPLATES "/menucalc.xlt"),
                                 Prepare, Print_Ratio);
}
