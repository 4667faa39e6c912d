// The menu window: rebuilding its menu tree for 300 dishes in 3 variants against a bare
// QTreeWidget fill of the same node texts, and opening the window on the large set against
// opening it on the demo bases, each pair measured in turns in the same run.

#include "bench/bench_support.h"
#include "bench/large_set.h"
#include "controls/image_lists.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/frm_menu.h"
#include "menu/menu_tree_nodes.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "settings/program_locale.h"
#include "shell/mdi_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Variants = 3;
constexpr int Dishes = 300;
constexpr int Lines_Per_Dish = 15;
constexpr int Bases = 5;

QString g_Demo_Root;
QString g_Large_Root;

bool Copy_Folder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QString& name : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(name), to + u'/' + name))
            return false;
    return true;
}

void Connect_Bases(const QString& root)
{
    Bases_Dir = root;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);
    Connect_Base(Prod_Base_File, Prod_Table);
    Connect_Base(Bl_List_File, Bl_Bases_Table);
}

// 300 dishes spread over the variants and over five bases, each with its product lines.
void Fill_Workspace()
{
    Menu_Names = {QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"), QStringLiteral("Банкетное меню")};
    Menu_Variants.clear();
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(Variants);
    for (int j = 1; j <= Variants; ++j)
        Menu_Variants.push_back({Menu_Names[j - 1], QString::number(j)});
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(Dishes);
    for (int slot = 1; slot <= Dishes; ++slot) {
        const int variant = (slot - 1) % Variants + 1;
        const QString name = QStringLiteral("Блюдо №%1 из сборника").arg(slot);
        auto header = Variant_Dishes(variant)->colBludo()->Add()->clsProds();
        header->FullName = header->ShortName = name;
        header->out = QStringLiteral("250");
        header->ID = QString::number(slot);
        header->SV = slot % 7;
        for (int n = 1; n <= Lines_Per_Dish; ++n) {
            auto line = Menu_Dishes(slot)->Add()->clsProds();
            line->Kod = n;
            line->FullName = line->ShortName = QStringLiteral("Продукт %1").arg(n);
            line->En = 0.37 * n + slot * 0.01;
            line->ID = QStringLiteral("Сборник рецептур №%1").arg((slot * 7) % Bases + 1);
        }
    }
}

std::unique_ptr<mdiMain> g_Main;

frmMenu* Open_Menu()
{
    QMdiSubWindow* window = g_Main->Open_Window(Main_Command::Menu);
    QCoreApplication::processEvents();
    return qobject_cast<frmMenu*>(window);
}

void Close_Menu()
{
    if (QMdiSubWindow* window = g_Main->Child_Window(Main_Command::Menu))
        delete window;
    QCoreApplication::processEvents();
}

// Lets a view do its delayed layout and paint what changed, so that none of it is left over for
// the next measurement: the layout runs on a zero timer and its paint after it.
void Settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The measured work and its floor run in turns, so that the load of the machine weighs on both
// alike; the ratio is that of their medians.
struct clsPair
{
    std::vector<double> Measured;
    std::vector<double> Floor;
    double Ratio() const { return Median(Floor) > 0 ? Median(Measured) / Median(Floor) : 0; }
};
std::map<std::string, clsPair> g_Pairs;

void Report(benchmark::State& state, const clsPair& pair)
{
    state.counters["measured_ms"] = Median(pair.Measured);
    state.counters["floor_ms"] = Median(pair.Floor);
    state.counters["ratio"] = pair.Ratio();
}

// The window's rebuild of its tree from the workspace, against the same nodes' texts added
// under their parents to a bare tree of the same size.
void BM_Menu_Tree_Rebuild(benchmark::State& state)
{
    Connect_Bases(g_Demo_Root);
    frmMenu* menu = Open_Menu();
    if (!menu) {
        state.SkipWithError("the menu window did not open");
        return;
    }
    Fill_Workspace();
    const clsMenu_Tree nodes = Menu_Tree_Nodes();
    // The same size, clear of the menu window, so that neither paints over the other.
    QTreeWidget bare(g_Main->Mdi_Area());
    bare.setHeaderHidden(true);
    bare.resize(menu->trvMenu()->size());
    bare.move(g_Main->Mdi_Area()->width() - bare.width(), g_Main->Mdi_Area()->height() - bare.height());
    bare.show();

    clsPair& pair = g_Pairs["tree"];
    for (auto _ : state) {
        pair.Measured.push_back(Milliseconds([&] {
            menu->Generate_Tree_Menu();
            Settle();
        }));
        pair.Floor.push_back(Milliseconds([&] {
            bare.clear();
            QHash<QString, QTreeWidgetItem*> by_key;
            for (const clsMenu_Tree_Node& node : nodes.Nodes) {
                QTreeWidgetItem* parent = by_key.value(node.Parent_Key);
                auto* item = parent ? new QTreeWidgetItem(parent, {node.Text}) : new QTreeWidgetItem(&bare, {node.Text});
                by_key.insert(node.Key, item);
            }
            Settle();
        }));
    }
    Report(state, pair);
    Close_Menu();
}

// Opening the window (its reads, controls, trees and first paint) on the large set, against
// opening it on the demo bases.
void BM_Open_Window(benchmark::State& state)
{
    clsPair& pair = g_Pairs["open"];
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            state.PauseTiming();
            Connect_Bases(round == 0 ? g_Large_Root : g_Demo_Root);
            state.ResumeTiming();
            bool opened = false;
            const double ms = Milliseconds([&] { opened = Open_Menu() != nullptr; });
            if (!opened) {
                state.SkipWithError("the menu window did not open");
                return;
            }
            (round == 0 ? pair.Measured : pair.Floor).push_back(ms);
            state.PauseTiming();
            Close_Menu();
            state.ResumeTiming();
        }
    }
    Report(state, pair);
}

BENCHMARK(BM_Menu_Tree_Rebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Open_Window)->Unit(benchmark::kMillisecond)->MinTime(4.0);

bool Print_Ratio(const char* what, const std::string& pair_name, double target)
{
    const auto it = g_Pairs.find(pair_name);
    if (it == g_Pairs.end() || it->second.Floor.empty()) {
        std::printf("%s: not measured\n", what);
        return false;
    }
    const clsPair& pair = it->second;
    const double ratio = pair.Ratio();
    std::printf("%s: %.3f ms against %.3f ms, %.2f x (target at most %.2f x) %s\n", what, Median(pair.Measured),
                Median(pair.Floor), ratio, target, ratio <= target ? "ok" : "OVER");
    return ratio <= target;
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Use_Program_Locale();
    benchmark::Initialize(&argc, argv);

    QTemporaryDir settings;
    QTemporaryDir demo;
    QTemporaryDir large;
    if (!settings.isValid() || !demo.isValid() || !large.isValid())
        return 1;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    clsFailing_Messages messages;
    Set_Messages(&messages);

    Set_Default_Base_Names();
    Data_Subdir = QStringLiteral("DB");
    g_Demo_Root = demo.path();
    g_Large_Root = large.path();
    if (!Copy_Folder(QStringLiteral(KOLMIRT_DEMO_BASES) + QStringLiteral("/DB"), g_Demo_Root + QStringLiteral("/DB")))
        return 1;
    QDir().mkpath(g_Large_Root + QStringLiteral("/DB"));
    if (!Make_Large_Set(g_Large_Root + QStringLiteral("/DB"), Large_Set_Size{}))
        return 1;

    Menu_Names = {QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"), QStringLiteral("Банкетное меню")};
    Create_Menu_Dishes();
    Register_Window(Main_Command::Menu, [] { return new frmMenu; });
    g_Main = std::make_unique<mdiMain>();
    g_Main->resize(1280, 900);
    g_Main->show();

    benchmark::RunSpecifiedBenchmarks();
    const bool tree_ok = Print_Ratio("menu tree rebuild, 300 dishes in 3 variants, against a bare tree fill", "tree", 2.0);
    const bool open_ok = Print_Ratio("opening the window on the large set against the demo bases", "open", 1.5);
    g_Main.reset();
    Init_Base_List();
    benchmark::Shutdown();
    return tree_ok && open_ok ? 0 : 3;
}
