/*
 * Joins the recipe tree and the dish panel in one window and runs the commands that need a file.
 * Tree and panel settle a selection between themselves; the window follows through the panel's
 * Changed signal. Import and export first ask the tree for a base, which also settles an edited
 * dish. The constructor's order matters: controls, connections, stored geometry, then Form_Load,
 * which splits the window by its present width.
 */
#include "recipe_editor/frm_recipes.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "controls/twips.h"
#include "model/busy_pointer.h"
#include "model/messages.h"
#include "recipes/dish_check.h"
#include "recipe_editor/dish_panel.h"
#include "recipe_editor/frm_import.h"
#include "recipe_editor/frm_nutrient_import.h"
#include "recipes/recipe_export.h"
#include "recipe_editor/recipe_tree.h"
#include "settings/settings_store.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString frmRecipes::Caption = QStringLiteral("Рецептуры");

namespace {

constexpr const char* Module = "frmRecipes";
const QString Title = Recipes_Title;
const QString Splitter_Key = QStringLiteral("Splitter");
constexpr int Default_Tree_Width = 4500;  // twips
constexpr int Design_Width = 13500;
constexpr int Design_Height = 8400;

}

frmRecipes::frmRecipes(QWidget* parent)
    : clsChild_Window(Caption, Module, QSize(Design_Width, Design_Height), parent,
                      Window_Geometry_Defaults{Design_Height, Design_Width, 0, 0})
{
    Build_Controls();
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { Import_Command(); });
    connect(m_cmdExport, &QPushButton::clicked, this, [this] { Export_Command(); });
    connect(m_cmdNutrients, &QPushButton::clicked, this, [this] { Nutrients_Command(); });
    connect(m_Tree, &clsRecipe_Tree::Import_Requested, this, [this] { Import_Command(); });
    connect(m_Tree, &clsRecipe_Tree::Export_Requested, this, [this] { Export_Command(); });
    // The window's own buttons and caption are refreshed only on this signal, so a change they
    // depend on has to reach them through the panel.
    connect(m_Dish, &clsDish_Panel::Changed, this, [this] { Enable_Commands(); });
    Collect_Access_Keys();
    Restore_Geometry();
    Guarded(Module, "Form_Load", [this] { Form_Load(); });
    Lay_Out();
}

frmRecipes::~frmRecipes() = default;

void frmRecipes::Build_Controls()
{
    QWidget* c = Client();
    m_Splitter = new QSplitter(Qt::Horizontal, c);
    m_Splitter->setObjectName(QStringLiteral("splRecipes"));
    m_Splitter->setChildrenCollapsible(false);
    // Made before the tree, whose constructor keeps the pointer and connects to the panel's Stored
    // signal.
    m_Dish = new clsDish_Panel(m_Splitter, Caption, this);
    m_Tree = new clsRecipe_Tree(m_Splitter, c, m_Dish);
    m_cmdImport = Make_Button(c, "cmdImport", QStringLiteral("И&мпорт..."),
                              QStringLiteral("Добавить в выбранную базу блюда из таблицы .xlsx, .ods или .csv"));
    m_cmdNutrients = Make_Button(c, "cmdNutrientImport", QStringLiteral("Импорт пищевой &ценности..."),
                                 QStringLiteral("Записать белки, жиры, углеводы и ккал продуктов из таблицы .xlsx, "
                                                ".ods или .csv"));
    m_cmdExport = Make_Button(c, "cmdExport", QStringLiteral("&Экспорт..."),
                              QStringLiteral("Выгрузить выбранную базу в таблицу .xlsx"));

    // The order of adding gives the indexes: 0 is the tree, 1 the dish. Form_Load sets and saves
    // the size at 0 as the tree's width.
    m_Splitter->addWidget(m_Tree->Panel());
    m_Splitter->addWidget(m_Dish->Panel());
    m_Splitter->setStretchFactor(0, 0);
    m_Splitter->setStretchFactor(1, 1);
    auto* top = new QHBoxLayout;
    for (QPushButton* button : m_Tree->Buttons())
        top->addWidget(button);
    top->addStretch(1);
    top->addWidget(m_cmdImport);
    top->addWidget(m_cmdNutrients);
    top->addWidget(m_cmdExport);
    auto* layout = new QVBoxLayout(c);
    layout->addLayout(top);
    layout->addWidget(m_Splitter, 1);
    Fit_Tree_Column(m_Tree->Tree_Widget());
}

void frmRecipes::Form_Load()
{
    // The stored width is text: "abc", "0" and "-20" all fall back to the default of 4500 twips.
    // The dish gets the rest of the window, at least 1 pixel, so a window narrower than the tree
    // gives no negative size.
    bool ok = false;
    const int tree_width = Reg_Get_Section(Caption, Splitter_Key, QString::number(Default_Tree_Width)).toInt(&ok);
    const int left = Twips_To_Pixels(ok && tree_width > 0 ? tree_width : Default_Tree_Width);
    m_Splitter->setSizes({left, std::max(1, width() - left)});
    connect(m_Splitter, &QSplitter::splitterMoved, this, [this] {
        Guarded(Module, "splRecipes_Moved", [this] {
            Reg_Save_Section(Caption, Splitter_Key, QString::number(Pixels_To_Twips(m_Splitter->sizes().value(0))));
        });
    });
    m_Tree->Load();
}

void frmRecipes::closeEvent(QCloseEvent* event)
{
    // Stays true unless Leave_Dish answers false, so only a refusal to leave the dish keeps the
    // window open.
    bool leave = true;
    Guarded(Module, "Form_QueryUnload", [&] { leave = m_Tree->Leave_Dish(); });
    if (leave)
        event->accept();
    else
        event->ignore();
}

// Qt sends ShortcutOverride before it looks for a shortcut; accepting it makes the key arrive as
// an ordinary KeyPress instead. Ctrl+S therefore passes here twice and saves only the second time.
// Without a dish shown it goes on to the base class.
bool frmRecipes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Taken before any shortcut of the main window; stored when the press arrives.
        if (key->matches(QKeySequence::Save) && m_Dish->Shown()) {
            if (event->type() == QEvent::KeyPress)
                m_Dish->Save();
            event->accept();
            return true;
        }
        // F2 renames in the tree, before the main window's F2 (the product window) sees it;
        // the press then comes to the tree itself.
        if (event->type() == QEvent::ShortcutOverride && key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier
            && watched == m_Tree->Tree_Widget()) {
            // Only the override is taken: swallowing the press as well would keep F2 from
            // clsRecipe_Tree::On_Tree_Key.
            event->accept();
            return true;
        }
    }
    return clsChild_Window::eventFilter(watched, event);
}

// The nutrients button is left out because that import needs no base.
void frmRecipes::Enable_Commands()
{
    const bool base = m_Tree->Selected_Base().has_value();
    m_Tree->Enable_Commands();
    m_Dish->Enable_Commands();
    m_cmdImport->setEnabled(base);
    m_cmdExport->setEnabled(base);
    setWindowTitle(m_Dish->Modified() ? Caption + QStringLiteral(" *") : Caption);
}

// Import and export.

void frmRecipes::Import_Command()
{
    Guarded(Module, "cmdImport_Click", [this] {
        const std::optional<Recipe_Base> base = m_Tree->Base_To_Act_On(QStringLiteral("Выберите базу, в которую нужно добавить блюда."));
        if (!base)
            return;
        auto* dialog = new frmImport(*base, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Copied for the connection: open() returns at once, and the dialog outlives this function
        // and its `base`.
        const qint64 row = base->Row_Id;
        connect(dialog, &frmImport::Imported, this, [this, row] { m_Tree->Refresh_Browser(row); });
        dialog->open();
        // Cancelling the choice leaves the dialog open without a file.
        const QString path = Choose_File(QStringLiteral("Импорт рецептур"), QString(), File_Kind::Table_To_Read);
        if (!path.isEmpty())
            dialog->Open_File(path);
    });
}

void frmRecipes::Nutrients_Command()
{
    // Works on products, so no base is asked for and an edited dish stays in the panel as it is.
    Guarded(Module, "cmdNutrientImport_Click", [this] {
        auto* dialog = new frmNutrient_Import(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        const QString path = Choose_File(frmNutrient_Import::Title, QString(), File_Kind::Table_To_Read);
        if (!path.isEmpty())
            dialog->Open_File(path);
    });
}

void frmRecipes::Export_Command()
{
    Guarded(Module, "cmdExport_Click", [this] {
        const std::optional<Recipe_Base> base = m_Tree->Base_To_Act_On(QStringLiteral("Выберите базу, которую нужно выгрузить."));
        if (!base)
            return;
        // Characters that Windows forbids in file names become "_": a base "Кафе/бар: лето" is
        // offered as "Кафе_бар_ лето.xlsx". The base keeps its own name in the export.
        QString suggested = base->Name;
        for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
            suggested.replace(c, u'_');
        suggested = QDir::home().filePath(suggested + QStringLiteral(".xlsx"));
        const QString path = Choose_File(QStringLiteral("Экспорт базы рецептур"), suggested, File_Kind::Xlsx_To_Write);
        if (path.isEmpty())
            return;
        QList<Dish> dishes;
        {
            // The block ends the busy pointer before the message appears; `dishes` stands outside
            // it because the message gives their number.
            clsBusy_Pointer busy;
            dishes = Load_Dishes(base->Table);
            Export_Dishes(path, base->Name, dishes);
        }
        // One arg() call with all three values, so a "%2" inside a base name is not taken for a
        // place to fill.
        Msg_Box(QStringLiteral("База «%1» выгружена в файл\n%2\nБлюд: %3.")
                    .arg(base->Name, QDir::toNativeSeparators(path), QString::number(dishes.size())),
                Msg_Buttons::OK, Msg_Icon::Information, Title);
    });
}
