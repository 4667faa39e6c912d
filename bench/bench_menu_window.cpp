// The menu window: rebuilding its menu tree widget from the workspace for 300 and for 3,000
// dishes in 3 variants (the node texts worked out and the tree filled, laid out and painted),
// against a floor that works out the same node texts from the workspace with plain string code
// and fills a bare QTreeWidget with the same texts, icons, keys and expanded states;
// and opening the window on the large set against opening it on the demo bases. Each pair is
// measured in turns in the same run.
//
// Targets: the rebuild within 1.5 times its floor; the window on the large set within 1.5 times
// the demo bases.

#include "bench/bench_support.h"
#include "bench/large_set.h"
#include "controls/image_lists.h"
#include "controls/tree_adapter.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/frm_menu.h"
#include "menu/menu_tree_nodes.h"
#include "menu/menu_tree_view.h"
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

// Dishes spread over the variants and over five bases, each with its product lines.
void Fill_Workspace(int dishes)
{
    Menu_Names = {QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"), QStringLiteral("Банкетное меню")};
    Menu_Variants.clear();
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(Variants);
    for (int j = 1; j <= Variants; ++j)
        Menu_Variants.push_back({Menu_Names[j - 1], QString::number(j)});
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(dishes);
    for (int slot = 1; slot <= dishes; ++slot) {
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

std::map<std::string, clsPair> g_Pairs;

void Report(benchmark::State& state, const clsPair& pair)
{
    state.counters["measured_ms"] = Median(pair.Measured);
    state.counters["floor_ms"] = Median(pair.Floor);
    state.counters["ratio"] = pair.Median_Ratio();
}

// The floor of the rebuild: the same nodes worked out from the workspace with plain string code
// and put into a bare tree, with their icons, keys (in the item data) and expanded states.
void Bare_Rebuild(QTreeWidget& tree, const QHash<QString, bool>& expanded)
{
    tree.setUpdatesEnabled(false);
    tree.clear();
    const QList<QIcon>& icons = imlMainV();
    const QChar comma = QLocale().decimalPoint().front();
    QList<QTreeWidgetItem*> top;
    for (int j = 1; j <= int(Menu_Variants.size()); ++j) {
        auto* variant = new QTreeWidgetItem(QStringList{Menu_Variants[std::size_t(j - 1)].Name});
        variant->setIcon(0, icons.value(Menu_Icon_Variant - 1));
        variant->setData(0, Qt::UserRole, QString::asprintf("mmn%04d", j));
        top.append(variant);
        QHash<QString, QTreeWidgetItem*> groups;
        for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
            const auto header = entry->clsProds();
            const int slot = header->ID.toInt();
            const colBludo& lines = *Menu_Dishes(slot);
            const QString base = (*lines.begin())->clsProds()->ID;
            QTreeWidgetItem*& group = groups[base];
            if (!group) {
                group = new QTreeWidgetItem(QStringList{base});
                group->setIcon(0, icons.value(Menu_Icon_Group - 1));
                group->setData(0, Qt::UserRole, QString::asprintf("smn%04d%04d", j, int(groups.size())));
                variant->addChild(group);
            }
            double cost = 0;
            for (const auto& line : lines)
                cost += line->clsProds()->En;
            QString price = QString::number(cost * (100 + header->SV) / 100, 'f', 2);
            price.replace(u'.', comma);
            auto* dish = new QTreeWidgetItem(QStringList{header->FullName + QStringLiteral(" [") + price + QStringLiteral("] [") + header->out + QLatin1Char(']')});
            dish->setIcon(0, icons.value(Menu_Icon_Dish - 1));
            dish->setData(0, Qt::UserRole, QString::asprintf("blu%04d%04d", j, slot));
            group->addChild(dish);
        }
    }
    tree.addTopLevelItems(top);
    for (QTreeWidgetItem* variant : std::as_const(top)) {
        variant->setExpanded(expanded.value(variant->data(0, Qt::UserRole).toString()));
        for (int g = 0; g < variant->childCount(); ++g)
            variant->child(g)->setExpanded(expanded.value(variant->child(g)->data(0, Qt::UserRole).toString()));
    }
    tree.setUpdatesEnabled(true);
}

// The window's rebuild of its tree from the workspace, against the floor on a bare tree of the
// same size; the first variant and its first group are expanded in both.
void BM_Menu_Tree_Rebuild(benchmark::State& state)
{
    const int dishes = int(state.range(0));
    Connect_Bases(g_Demo_Root);
    frmMenu* menu = Open_Menu();
    if (!menu) {
        state.SkipWithError("the menu window did not open");
        return;
    }
    clsMenu_Tree_View* view = menu->findChild<clsMenu_Tree_View*>();
    Fill_Workspace(dishes);
    view->Generate_Tree_Menu();
    for (const char* key : {"mmn0001", "smn00010001"}) {
        if (QTreeWidgetItem* node = view->Tree()->Node_By_Key(QString::fromLatin1(key)))
            node->setExpanded(true);
    }
    const QHash<QString, bool> expanded = {{QStringLiteral("mmn0001"), true}, {QStringLiteral("smn00010001"), true}};
    // The same size, clear of the menu window, so that neither paints over the other.
    QTreeWidget bare(g_Main->Mdi_Area());
    bare.setHeaderHidden(true);
    bare.resize(view->Tree()->Tree()->size());
    bare.move(g_Main->Mdi_Area()->width() - bare.width(), g_Main->Mdi_Area()->height() - bare.height());
    bare.show();
    Settle();

    clsPair& pair = g_Pairs["tree " + std::to_string(dishes)];
    for (auto _ : state) {
        pair.Measured.push_back(Milliseconds([&] {
            view->Generate_Tree_Menu();
            Settle();
        }));
        pair.Floor.push_back(Milliseconds([&] {
            Bare_Rebuild(bare, expanded);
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

BENCHMARK(BM_Menu_Tree_Rebuild)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(1);
BENCHMARK(BM_Open_Window)->Unit(benchmark::kMillisecond)->MinTime(4.0)->Repetitions(1);

bool Print_Ratio(const char* what, const std::string& pair_name, double target)
{
    const auto it = g_Pairs.find(pair_name);
    if (it == g_Pairs.end()) {
        std::printf("%s: not measured\n", what);
        return false;
    }
    return Print_Pair(what, it->second, target);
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
    const bool tree_ok =
        Print_Ratio("menu tree widget filled, 300 dishes in 3 variants / plain texts in a bare tree", "tree 300", 1.5)
        & Print_Ratio("menu tree widget filled, 3,000 dishes in 3 variants / plain texts in a bare tree", "tree 3000", 1.5);
    const bool open_ok = Print_Ratio("opening the window, large set / demo bases", "open", 1.5);
    g_Main.reset();
    Init_Base_List();
    benchmark::Shutdown();
    return tree_ok && open_ok ? 0 : 3;
}
