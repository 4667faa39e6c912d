/*
 * Runs the recipe editor window: a tree of bases and dishes on the left, the fields and product
 * lines of one dish on the right. Selecting a node loads its dish into a working copy and a copy
 * for comparison; the working copy, joined with the text boxes, is unsaved while it differs from
 * the other. Commands that go elsewhere first call Leave_Dish, which may save or stop them. After
 * a stored change the tree and the list of bases are read again together, because node keys hold
 * positions in that list. A flag marks the window's own reselecting.
 */
#include "recipes/frm_recipes.h"

#include "controls/control_makers.h"
#include "controls/cell_editor.h"
#include "controls/grid_adapter.h"
#include "controls/grid_layout.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "controls/twips.h"
#include "controls/window_geometry.h"
#include "model/busy_pointer.h"
#include "menu/menu_keys.h"
#include "menu/recipe_browser.h"
#include "model/error.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "products/product_picker.h"
#include "recipes/dish_check.h"
#include "recipes/file_choice.h"
#include "recipes/frm_import.h"
#include "recipes/recipe_export.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

// Doubles as the settings section under which the splitter position is kept, so a changed caption
// also loses track of the stored width.
const QString frmRecipes::Caption = QStringLiteral("Рецептуры");

namespace {

constexpr const char* Module = "frmRecipes";
const QString Title = Recipes_Title;
const QString Splitter_Key = QStringLiteral("Splitter");
constexpr int Default_Tree_Width = 4500;  // twips
constexpr int Design_Width = 13500;
constexpr int Design_Height = 8400;
constexpr int Net_Decimals = 3;
// The mass cells as refusals name them.
const QString Gross_Field = QStringLiteral("Брутто");
const QString Net_Field = QStringLiteral("Нетто");

frmRecipes::Product_Chooser& Chooser()
{
    static frmRecipes::Product_Chooser chooser;
    return chooser;
}

// The numbers are positions in the tree menu as Build_Controls fills it, with separators counted:
// 4 and 8 are the two "-" items. An item inserted there shifts the numbers after it, and the
// handler in Connect_Handlers would run the wrong command.
enum Tree_Item {
    Item_Add_Base = 1,
    Item_Rename_Base = 2,
    Item_Delete_Base = 3,
    Item_Add_Dish = 5,
    Item_Copy_Dish = 6,
    Item_Delete_Dish = 7,
    Item_Import = 9,
    Item_Export = 10,
};

void Refuse(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, Title); }

bool Is_Dish_Key(const QString& key) { return isBl(key); }
bool Is_Product_Key(const QString& key) { return isPro(key); }
bool Is_Base_Key(const QString& key) { return isBB(key); }

QStringList Base_Names(const QList<Recipe_Base>& bases)
{
    QStringList names;
    for (const Recipe_Base& base : bases)
        names << base.Name;
    return names;
}

// Gives a 0-based entry, or -1 when the base is no longer in the list. The row id is compared
// because the list is read afresh and the name is the very thing being changed.
int Base_Entry(const QList<Recipe_Base>& bases, qint64 row_id)
{
    for (int i = 0; i < bases.size(); ++i)
        if (bases[i].Row_Id == row_id)
            return i;
    return -1;
}

QString Percent_Text(double percent)
{
    QLocale locale;
    return locale.toString(percent, 'f', 2) + QStringLiteral(" %");
}

}

void frmRecipes::Set_Product_Chooser(Product_Chooser chooser) { Chooser() = std::move(chooser); }

frmRecipes::frmRecipes(QWidget* parent)
    : clsChild_Window(Caption, Module, QSize(Design_Width, Design_Height), parent,
                      Window_Geometry_Defaults{Design_Height, Design_Width, 0, 0})
{
    // The handlers need the widgets and adapters made here, and Form_Load fills the tree only once
    // the handlers are connected, so that a selection made during filling is seen. The geometry is
    // restored first because Form_Load divides the window's actual width between the two panes.
    Build_Controls();
    Connect_Handlers();
    Collect_Access_Keys();
    Restore_Geometry();
    Guarded(Module, "Form_Load", [this] { Form_Load(); });
    Lay_Out();
}

frmRecipes::~frmRecipes() = default;

void frmRecipes::Build_Controls()
{
    QWidget* c = Client();

    m_cmdAddBase = Make_Button(c, "cmdAddBase", QStringLiteral("Новая б&аза"), QStringLiteral("Добавить базу рецептур"));
    m_cmdAddDish = Make_Button(c, "cmdAddDish", QStringLiteral("&Новое блюдо"),
                               QStringLiteral("Добавить блюдо в выбранную базу (Insert)"));
    m_cmdCopy = Make_Button(c, "cmdCopy", QStringLiteral("&Копировать"),
                            QStringLiteral("Копировать выбранное блюдо под новым наименованием"));
    m_cmdDelete = Make_Button(c, "cmdDelete", QStringLiteral("&Удалить"),
                              QStringLiteral("Удалить выбранное блюдо или базу (Delete)"));
    m_cmdImport = Make_Button(c, "cmdImport", QStringLiteral("И&мпорт..."),
                              QStringLiteral("Добавить в выбранную базу блюда из таблицы .xlsx, .ods или .csv"));
    m_cmdExport = Make_Button(c, "cmdExport", QStringLiteral("&Экспорт..."),
                              QStringLiteral("Выгрузить выбранную базу в таблицу .xlsx"));

    m_Splitter = new QSplitter(Qt::Horizontal, c);
    m_Splitter->setObjectName(QStringLiteral("splRecipes"));
    m_Splitter->setChildrenCollapsible(false);

    auto* left = new QWidget(m_Splitter);
    m_trvBl = Make_Tree(left, "trvBl", QStringLiteral("Базы рецептур и их блюда"));
    m_lblBl = Make_Label(left, "lblBl", QStringLiteral("&Блюда"), m_trvBl);
    m_LblBuff = Make_Label(left, "LblBuff", QString());
    m_LblBuff->setEnabled(false);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    left_layout->addWidget(m_lblBl);
    left_layout->addWidget(m_trvBl, 1);
    left_layout->addWidget(m_LblBuff);

    m_Dish_Panel = new QWidget(m_Splitter);
    m_Dish_Panel->setObjectName(QStringLiteral("fraDish"));
    QWidget* d = m_Dish_Panel;
    m_lblBase = Make_Label(d, "lblBase", QString());
    m_txtName = Make_Text(d, "txtName", QStringLiteral("Наименование блюда, единственное в своей базе"));
    m_lblName = Make_Label(d, "lblName", QStringLiteral("Наименован&ие"), m_txtName);
    m_txtOut = Make_Text(d, "txtOut", QStringLiteral("Выход блюда; части через «/», например 250/10"));
    m_lblOut = Make_Label(d, "lblOut", QStringLiteral("В&ыход"), m_txtOut);
    m_txtCode = Make_Text(d, "txtCode", QStringLiteral("Код (номер) рецептуры по сборнику; может быть пустым"));
    m_lblCode = Make_Label(d, "lblCode", QStringLiteral("Ко&д"), m_txtCode);
    m_sgrLines = Make_Grid(d, "sgrLines", QStringLiteral("Продукты блюда и их закладка на выход рецептуры"));
    m_lblLines = Make_Label(d, "lblLines", QStringLiteral("&Продукты"), m_sgrLines);
    m_cmdAddLine = Make_Button(d, "cmdAddLine", QStringLiteral("Д&обавить продукт"),
                               QStringLiteral("Выбрать продукт и добавить строку (Insert)"));
    m_cmdRemoveLine = Make_Button(d, "cmdRemoveLine", QStringLiteral("Удалить ст&року"),
                                  QStringLiteral("Удалить выбранную строку (Delete)"));
    m_cmdUp = Make_Button(d, "cmdUp", QStringLiteral("Вв&ерх"), QStringLiteral("Поднять строку (Ctrl+Вверх)"));
    m_cmdDown = Make_Button(d, "cmdDown", QStringLiteral("Вни&з"), QStringLiteral("Опустить строку (Ctrl+Вниз)"));
    m_cmdNet = Make_Button(d, "cmdNet", QStringLiteral("Не&тто по обработке..."),
                           QStringLiteral("Рассчитать массу нетто по сохранности продукта при механической обработке"));
    m_cmdSave = Make_Button(d, "cmdSave", QStringLiteral("&Сохранить"), QStringLiteral("Сохранить блюдо (Ctrl+S)"));
    m_cmdRevert = Make_Button(d, "cmdRevert", QStringLiteral("&Вернуть"),
                              QStringLiteral("Отменить несохранённые изменения блюда"));

    auto* fields = new QGridLayout;
    fields->addWidget(m_lblName, 0, 0);
    fields->addWidget(m_txtName, 0, 1, 1, 3);
    fields->addWidget(m_lblOut, 1, 0);
    fields->addWidget(m_txtOut, 1, 1);
    fields->addWidget(m_lblCode, 1, 2);
    fields->addWidget(m_txtCode, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* line_buttons = new QHBoxLayout;
    for (QPushButton* button : {m_cmdAddLine, m_cmdRemoveLine, m_cmdUp, m_cmdDown, m_cmdNet})
        line_buttons->addWidget(button);
    line_buttons->addStretch(1);
    auto* save_buttons = new QHBoxLayout;
    save_buttons->addStretch(1);
    save_buttons->addWidget(m_cmdSave);
    save_buttons->addWidget(m_cmdRevert);
    auto* dish_layout = new QVBoxLayout(d);
    dish_layout->setContentsMargins(0, 0, 0, 0);
    dish_layout->addWidget(m_lblBase);
    dish_layout->addLayout(fields);
    dish_layout->addWidget(m_lblLines);
    dish_layout->addWidget(m_sgrLines, 1);
    dish_layout->addLayout(line_buttons);
    dish_layout->addLayout(save_buttons);

    m_Splitter->addWidget(left);
    m_Splitter->addWidget(m_Dish_Panel);
    m_Splitter->setStretchFactor(0, 0);
    m_Splitter->setStretchFactor(1, 1);

    auto* top = new QHBoxLayout;
    for (QPushButton* button : {m_cmdAddBase, m_cmdAddDish, m_cmdCopy, m_cmdDelete})
        top->addWidget(button);
    top->addStretch(1);
    top->addWidget(m_cmdImport);
    top->addWidget(m_cmdExport);
    auto* layout = new QVBoxLayout(c);
    layout->addLayout(top);
    layout->addWidget(m_Splitter, 1);

    m_Grid = new clsGrid_Adapter(m_sgrLines);
    m_Grid->Set_Editable(true);
    // Show_Line and the edit handlers address these columns by the Col_ numbers, so the order here
    // must agree with them.
    const QList<clsStored_Column> columns = {
        {"kod", "Код", clsGrid_Adapter::Align::Right, "rcl1", 700},
        {"fn", "Продукт", clsGrid_Adapter::Align::Left, "rcl2", 3000},
        {"sn", "Краткое наименование", clsGrid_Adapter::Align::Left, "rcl3", 1700},
        {"brutto", "Брутто", clsGrid_Adapter::Align::Right, "rcl4", 900},
        {"netto", "Нетто", clsGrid_Adapter::Align::Right, "rcl5", 900},
    };
    for (const clsStored_Column& column : columns)
        Add_Stored_Column(*m_Grid, Caption, column);
    Keep_Column_Widths(*m_Grid, Caption, QStringLiteral("rcl"));
    // One editor serves the product code and one both mass columns. On_Edit_Requested picks
    // between them and On_Edit_Committed reads the value back from the same one, so a new editable
    // column needs a branch in both.
    m_txtEdit = Make_Editor<QLineEdit>(m_sgrLines, "txtEdit");
    m_txtMass = new clsNumber_Edit(Number_Kind::Mass, Gross_Field, m_sgrLines);
    m_txtMass->setObjectName(QStringLiteral("txtMass"));
    m_txtMass->setAlignment(Qt::AlignRight);
    // An emptied mass is not given yet; storing the dish then names it.
    m_txtMass->Set_Blank_Allowed(true);
    m_txtMass->hide();
    m_Cells = new clsCell_Editor(m_Grid, Title, clsCell_Editor::Leave::Commit);
    m_Cells->Add_Editor(m_txtEdit);
    m_Cells->Add_Editor(m_txtMass);

    m_Browser = new clsRecipe_Browser(m_trvBl, m_LblBuff);
    m_Tree_Menu = new clsPopup_Menu(m_trvBl);
    m_Tree_Menu->Add_Item(QStringLiteral("Новая б&аза..."), QStringLiteral("Добавить базу рецептур"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Переименовать базу..."), QStringLiteral("Дать базе новое наименование"));
    m_Tree_Menu->Add_Item(QStringLiteral("Удалить базу"), QStringLiteral("Удалить базу со всеми её блюдами"));
    m_Tree_Menu->Add_Item(QStringLiteral("-"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Новое блюдо"), QStringLiteral("Добавить блюдо в базу"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Копировать блюдо..."), QStringLiteral("Копировать блюдо под новым наименованием"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Удалить блюдо"), QStringLiteral("Удалить блюдо из базы"));
    m_Tree_Menu->Add_Item(QStringLiteral("-"));
    m_Tree_Menu->Add_Item(QStringLiteral("И&мпорт рецептур..."), QStringLiteral("Добавить в базу блюда из таблицы"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Экспорт базы..."), QStringLiteral("Выгрузить базу в таблицу .xlsx"));
    m_Net_Menu = new clsPopup_Menu(m_sgrLines);

    Fit_Tree_Column(m_trvBl);
}

void frmRecipes::Connect_Handlers()
{
    connect(m_cmdAddBase, &QPushButton::clicked, this, [this] { Add_Base_Command(); });
    connect(m_cmdAddDish, &QPushButton::clicked, this, [this] { New_Dish_Command(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { Copy_Dish_Command(); });
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { Delete_Command(); });
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { Import_Command(); });
    connect(m_cmdExport, &QPushButton::clicked, this, [this] { Export_Command(); });
    connect(m_cmdAddLine, &QPushButton::clicked, this, [this] { Add_Line_Command(); });
    connect(m_cmdRemoveLine, &QPushButton::clicked, this, [this] { Remove_Line_Command(); });
    connect(m_cmdUp, &QPushButton::clicked, this, [this] { Move_Line_Command(-1); });
    connect(m_cmdDown, &QPushButton::clicked, this, [this] { Move_Line_Command(1); });
    connect(m_cmdNet, &QPushButton::clicked, this, [this] { Net_Command(); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { Save_Command(); });
    connect(m_cmdRevert, &QPushButton::clicked, this, [this] { Revert_Command(); });
    for (QLineEdit* box : {m_txtName, m_txtOut, m_txtCode})
        connect(box, &QLineEdit::textChanged, this, [this] { Enable_Commands(); });

    connect(m_Browser->Tree(), &clsTree_Adapter::Selection_Changed, this,
            [this](QTreeWidgetItem* node) { On_Selection_Changed(node); });
    connect(m_Browser->Tree(), &clsTree_Adapter::Key_Down, this,
            [this](int key, Qt::KeyboardModifiers shift, bool& handled) { On_Tree_Key(key, shift, handled); });
    connect(m_Browser->Tree(), &clsTree_Adapter::Context_Menu_Requested, this,
            [this](QPoint position) { Show_Tree_Menu(position); });
    connect(m_Tree_Menu, &clsPopup_Menu::Item_Chosen, this, [this](int number) {
        switch (number) {
        case Item_Add_Base: Add_Base_Command(); break;
        case Item_Rename_Base: Rename_Base_Command(); break;
        case Item_Delete_Base:
        case Item_Delete_Dish: Delete_Command(); break;
        case Item_Add_Dish: New_Dish_Command(); break;
        case Item_Copy_Dish: Copy_Dish_Command(); break;
        case Item_Import: Import_Command(); break;
        case Item_Export: Export_Command(); break;
        default: Msg_Box(QStringLiteral("Для данной функции нет ассоциаций")); break;
        }
    });
    connect(m_Net_Menu, &clsPopup_Menu::Item_Chosen, this, [this](int number) { Apply_Retention(number); });

    connect(m_Grid, &clsGrid_Adapter::Edit_Requested, this,
            [this](int row, int column, int key, bool& cancel) { On_Edit_Requested(row, column, key, cancel); });
    connect(m_Grid, &clsGrid_Adapter::Edit_Committed, this,
            [this](int row, int column) { On_Edit_Committed(row, column); });
    connect(m_Grid, &clsGrid_Adapter::Selection_Changed, this, [this] { Enable_Commands(); });
    connect(m_Grid, &clsGrid_Adapter::Mouse_Up, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
        if (button == Qt::RightButton)
            Net_Command();
    });
}

void frmRecipes::Form_Load()
{
    bool ok = false;
    // The width is kept in twips. Text that is no number leaves ok false, and a zero or negative
    // width is refused too; in both cases the default of 4500 is used.
    const int tree_width = Reg_Get_Section(Caption, Splitter_Key, QString::number(Default_Tree_Width)).toInt(&ok);
    const int left = Twips_To_Pixels(ok && tree_width > 0 ? tree_width : Default_Tree_Width);
    m_Splitter->setSizes({left, std::max(1, width() - left)});
    connect(m_Splitter, &QSplitter::splitterMoved, this, [this] {
        Guarded(Module, "splRecipes_Moved", [this] {
            Reg_Save_Section(Caption, Splitter_Key, QString::number(Pixels_To_Twips(m_Splitter->sizes().value(0))));
        });
    });

    // Loaded before the tree, because Selected_Base turns the number in a node's key into an entry
    // of m_Bases, and preparing the tree may already lead there.
    m_Bases = Load_Bases();
    m_Browser->Prepare_Tree_Bl();
    Clear_Dish();
}

void frmRecipes::closeEvent(QCloseEvent* event)
{
    // Stays true when the guard catches an error raised before Leave_Dish has answered, so such an
    // error does not trap the user in the window. A save that fails inside Save_Command is
    // different: it gives false, and the window stays open with the changes.
    bool leave = true;
    Guarded(Module, "Form_QueryUnload", [&] { leave = Leave_Dish(); });
    if (leave)
        event->accept();
    else
        event->ignore();
}

bool frmRecipes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Taken before any shortcut of the main window; stored when the press arrives.
        if (key->matches(QKeySequence::Save) && m_Dish_Shown) {
            // Qt sends ShortcutOverride first and, when it is accepted, delivers the key as an
            // ordinary press instead of firing a shortcut. Saving on the press alone keeps one
            // Ctrl+S from saving twice.
            if (event->type() == QEvent::KeyPress)
                Save_Command();
            event->accept();
            return true;
        }
        // F2 renames in the tree, before the main window's F2 (the product window) sees it;
        // the press then comes to the tree itself.
        if (event->type() == QEvent::ShortcutOverride && key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier
            && watched == m_trvBl) {
            event->accept();
            return true;
        }
    }
    // While a cell is being edited, Insert, Delete and the arrows belong to the editor and its
    // text, so the line commands are held back.
    if (watched == m_sgrLines && event->type() == QEvent::KeyPress && !m_Grid->In_Edit()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Starts true so that a key whose command fails with an error still counts as handled and
        // is not passed on to the grid; only a key matching no branch clears it.
        bool done = true;
        Guarded(Module, "sgrLines_KeyDown", [&] {
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
                Add_Line_Command();
            else if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier)
                Remove_Line_Command();
            else if (key->key() == Qt::Key_Up && key->modifiers() == Qt::ControlModifier)
                Move_Line_Command(-1);
            else if (key->key() == Qt::Key_Down && key->modifiers() == Qt::ControlModifier)
                Move_Line_Command(1);
            else if (key->key() == Qt::Key_Menu)
                Net_Command();
            else
                done = false;
        });
        if (done)
            return true;
    }
    return clsChild_Window::eventFilter(watched, event);
}

// The browser.

std::optional<Recipe_Base> frmRecipes::Selected_Base() const
{
    // A dish or product node is climbed up to its base node. The last number of that node's key is
    // the 1-based place in m_Bases: 3 gives m_Bases[2]. The two agree only while tree and list
    // come from the same reading, so both are reloaded together; a number out of range gives no
    // base.
    QTreeWidgetItem* node = m_Browser->Tree()->Selected_Node();
    while (node && !Is_Base_Key(clsTree_Adapter::Node_Key(node)))
        node = clsTree_Adapter::Node_Parent(node);
    if (!node)
        return std::nullopt;
    const int i = Key_Last_Num(clsTree_Adapter::Node_Key(node));
    if (i < 1 || i > m_Bases.size())
        return std::nullopt;
    return m_Bases[i - 1];
}

// Reads bases and tree again and selects the base by row id, then the dish by name, since both can
// have moved to other positions. The -1 passed after a base is deleted is meant to match none, so
// nothing is selected here; a dish that is not found leaves its base selected.
void frmRecipes::Refresh_Browser(qint64 base_row, const QString& dish_name)
{
    // Every other browser reads the bases again when the user next goes to it; this one now.
    emit clsList_Changes::Instance().Recipes_Changed();
    m_Stored_On_Leave = false;
    // Filling the tree and selecting the base along the way would otherwise run
    // On_Selection_Changed for nodes that are not the final target.
    m_Reselecting = true;
    m_Bases = Load_Bases();
    m_Browser->Prepare_Tree_Bl();
    clsTree_Adapter* tree = m_Browser->Tree();
    QTreeWidgetItem* target = nullptr;
    for (int i = 1; i <= m_Bases.size(); ++i) {
        if (m_Bases[i - 1].Row_Id != base_row)
            continue;
        QTreeWidgetItem* base = tree->Node_By_Key(QStringLiteral("bbl") + Code4(1) + Code4(i));
        if (!base)
            break;
        tree->Select_Node(base);
        target = base;
        clsTree_Adapter::Set_Expanded(base, true);
        for (int k = 1; k <= tree->Child_Count(base) && !dish_name.isEmpty(); ++k) {
            QTreeWidgetItem* dish = tree->Child(base, k);
            if (Dish_Name_Of_Node(clsTree_Adapter::Node_Text(dish)) == dish_name) {
                target = dish;
                break;
            }
        }
        break;
    }
    m_Reselecting = false;
    if (target) {
        tree->Select_Node(target);
        m_trvBl->scrollToItem(target);
    }
    // Keys are built from positions, so after a reload the old key may belong to another node.
    // With it cleared, the direct call below cannot stop at the "already shown" test and loads the
    // dish from the base even when the selection did not change.
    m_Shown_Key.clear();
    On_Selection_Changed(tree->Selected_Node());
}

// Runs Refresh_Browser on the next turn of the event loop. The arguments are copied, as the
// caller's strings are gone by then, and with the window as context the call is dropped if the
// window is destroyed first.
void frmRecipes::Refresh_Later(qint64 base_row, const QString& dish_name)
{
    // The tree is not filled anew while it is still telling of its own selection: the node it
    // is selecting would go with the old nodes.
    QTimer::singleShot(0, this, [this, base_row, dish_name] {
        Guarded(Module, "Refresh_Browser", [&] { Refresh_Browser(base_row, dish_name); });
    });
}

// Decides what the right side shows for the selected node. The order matters: the dish being left
// is settled first, while the fields still hold it, then a tree made stale by a save is reread,
// and only then is the new dish loaded.
void frmRecipes::On_Selection_Changed(QTreeWidgetItem* node)
{
    if (m_Reselecting)
        return;
    Guarded(Module, "trvBl_SelectedNodeChanged", [&] {
        const QString key = clsTree_Adapter::Node_Key(node);
        // A node already shown is not loaded again, which would first ask about unsaved changes
        // for no reason. An empty key, with nothing selected, goes on and clears the panel.
        if (key == m_Shown_Key && !key.isEmpty())
            return;
        if (!Leave_Dish()) {
            // Back to the node of the dish the user stays with.
            m_Reselecting = true;
            m_Browser->Tree()->Select_Node(m_Browser->Tree()->Node_By_Key(m_Shown_Key));
            m_Reselecting = false;
            return;
        }
        QTreeWidgetItem* dish_node = Is_Product_Key(key) ? clsTree_Adapter::Node_Parent(node) : node;
        if (m_Stored_On_Leave) {
            // The tree still shows the dish as it was: read it again and go where the user went.
            m_Stored_On_Leave = false;
            // The tree has already moved, so this is the base the user went to, not necessarily
            // the one of the dish just saved. Base and dish are passed on as row id and name
            // because the node pointers do not survive the reload.
            const std::optional<Recipe_Base> base = Selected_Base();
            const QString dish = Is_Dish_Key(clsTree_Adapter::Node_Key(dish_node))
                                     ? Dish_Name_Of_Node(clsTree_Adapter::Node_Text(dish_node))
                                     : QString();
            Refresh_Later(base ? base->Row_Id : -1, dish);
            return;
        }
        m_Shown_Key = key;
        const QString dish_key = clsTree_Adapter::Node_Key(dish_node);
        if (!Is_Dish_Key(dish_key)) {
            Clear_Dish();
            return;
        }
        const std::optional<Recipe_Base> base = Selected_Base();
        const QString name = Dish_Name_Of_Node(clsTree_Adapter::Node_Text(dish_node));
        // The tree can be older than the base: a dish deleted or renamed elsewhere meanwhile is
        // still listed, and Load_Dish then finds nothing.
        const std::optional<Dish> dish = base ? Load_Dish(base->Table, name) : std::nullopt;
        if (!dish) {
            Clear_Dish();
            Refuse(QStringLiteral("Блюдо «%1» не найдено в базе: возможно, его удалили. Список блюд будет обновлён.")
                       .arg(name));
            if (base)
                Refresh_Later(base->Row_Id, QString());
            return;
        }
        Show_Dish(base, *dish, dish->Name, true);
        // The node's place among the products is used as the grid row, which holds only while the
        // browser and Load_Dish list the products in the same order.
        if (Is_Product_Key(key))
            m_Grid->Select_Cell(m_Browser->Tree()->Node_Index(node), Col_Full_Name);
    });
}

void frmRecipes::On_Tree_Key(int key, Qt::KeyboardModifiers shift, bool& handled)
{
    if (shift != Qt::NoModifier)
        return;
    Guarded(Module, "trvBl_KeyDown", [&] {
        const QString node_key = clsTree_Adapter::Node_Key(m_Browser->Tree()->Selected_Node());
        switch (key) {
        case Qt::Key_Insert:
            New_Dish_Command();
            handled = true;
            break;
        case Qt::Key_Delete:
            Delete_Command();
            handled = true;
            break;
        case Qt::Key_F2:
            if (Is_Base_Key(node_key))
                Rename_Base_Command();
            else if (m_Dish_Shown)
                m_txtName->setFocus(Qt::OtherFocusReason);
            handled = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_Dish_Shown)
                m_txtName->setFocus(Qt::OtherFocusReason);
            handled = true;
            break;
        default: break;
        }
    });
}

void frmRecipes::Show_Tree_Menu(const QPoint& position)
{
    Guarded(Module, "trvBl_MouseUp", [&] {
        const QString key = clsTree_Adapter::Node_Key(m_Browser->Tree()->Selected_Node());
        // Adding, renaming, importing and exporting work from a dish or product too, on the base
        // above it. Deleting a base needs the base node itself, because Delete_Command would take
        // a selected dish instead.
        const bool base = Selected_Base().has_value();
        const bool dish = Is_Dish_Key(key) || Is_Product_Key(key);
        m_Tree_Menu->Enable_Item(Item_Rename_Base, base);
        m_Tree_Menu->Enable_Item(Item_Delete_Base, Is_Base_Key(key));
        m_Tree_Menu->Enable_Item(Item_Add_Dish, base);
        m_Tree_Menu->Enable_Item(Item_Copy_Dish, dish);
        m_Tree_Menu->Enable_Item(Item_Delete_Dish, dish);
        m_Tree_Menu->Enable_Item(Item_Import, base);
        m_Tree_Menu->Enable_Item(Item_Export, base);
        m_Tree_Menu->Show_At(position);
    });
}

// The dish shown.

Dish frmRecipes::Current_Dish() const
{
    Dish dish = m_Dish;
    // A name left as stored is taken exactly. Cleaned of its doubled space, a stored "Суп  рыбный"
    // would differ from m_Loaded, and the dish would look changed as soon as it was opened.
    dish.Name = m_txtName->text() == m_Original_Name ? m_Original_Name : Typed_Dish_Name(m_txtName->text());
    dish.Out = m_txtOut->text().trimmed();
    dish.Code = m_txtCode->text().trimmed();
    return dish;
}

// Compares whole dishes instead of keeping a flag, so typing a value and then putting the old one
// back leaves nothing to save. The stored columns that are not shown take part too.
bool frmRecipes::Modified() const { return m_Dish_Shown && !(Current_Dish() == m_Loaded); }

// Asks what to do with unsaved changes before the window shows something else; true means the
// caller may go on. Cancel stops it, and so does a Yes whose save was refused or failed, so that
// the dish stays on screen to be corrected.
bool frmRecipes::Leave_Dish()
{
    // The open cell is ended first, so that a value still being typed counts as a change and is
    // part of what is saved.
    if (m_Grid->In_Edit())
        m_Grid->End_Edit();
    if (!Modified())
        return true;
    const QString name = Current_Dish().Name.isEmpty() ? QStringLiteral("(без наименования)") : Current_Dish().Name;
    const Msg_Answer answer = Msg_Box(QStringLiteral("Блюдо «%1» изменено.\nСохранить изменения?").arg(name),
                                      Msg_Buttons::Yes_No_Cancel, Msg_Icon::Question, Title);
    if (answer == Msg_Answer::Cancel)
        return false;
    if (answer == Msg_Answer::Yes) {
        // Tells Save_Command not to reload the browser, which may be in the middle of changing its
        // selection. m_Stored_On_Leave then reminds On_Selection_Changed that the tree is out of
        // date.
        m_Reselecting = true;
        const bool stored = Save_Command();
        m_Reselecting = false;
        m_Stored_On_Leave = stored;
        return stored;
    }
    return true;
}

// Sets the state of the right side as a whole. An empty original with shown true means a new dish
// not stored yet; shown false means no dish at all. Revert_Command passes the members themselves,
// so the arguments must not be cleared before they have been copied.
void frmRecipes::Show_Dish(const std::optional<Recipe_Base>& base, const Dish& dish, const QString& original, bool shown)
{
    m_Dish_Base = base;
    m_Dish = dish;
    m_Loaded = dish;
    m_Original_Name = original;
    m_Dish_Shown = shown;
    m_txtName->setText(dish.Name);
    m_txtOut->setText(dish.Out);
    m_txtCode->setText(dish.Code);
    m_lblBase->setText(base ? QStringLiteral("База: ") + base->Name
                                  + (original.isEmpty() && shown ? QStringLiteral(" — новое блюдо") : QString())
                            : QString());
    Show_Lines(dish.Lines.isEmpty() ? 0 : 1);
    Enable_Commands();
}

void frmRecipes::Clear_Dish()
{
    Show_Dish(Selected_Base(), Dish(), QString(), false);
    m_lblBase->setText(Selected_Base() ? QStringLiteral("База: %1. Выберите блюдо или добавьте новое.").arg(Selected_Base()->Name)
                                       : QStringLiteral("Выберите базу рецептур и блюдо."));
}

// Grid rows count from 1 and the lines from 0, so row 1 shows Lines[0]. The row must exist in
// both.
void frmRecipes::Show_Line(int row)
{
    const Dish_Line& line = m_Dish.Lines[row - 1];
    m_Grid->Set_Cell_Text(row, Col_Code, line.Code);
    m_Grid->Set_Cell_Text(row, Col_Full_Name, line.Full_Name);
    m_Grid->Set_Cell_Text(row, Col_Short_Name, line.Short_Name);
    m_Grid->Set_Cell_Text(row, Col_Gross, line.Gross);
    m_Grid->Set_Cell_Text(row, Col_Net, line.Net);
}

void frmRecipes::Show_Lines(int select_row)
{
    m_Grid->Set_Redraw(false);
    m_Grid->Clear_Rows();
    for (int row = 1; row <= m_Dish.Lines.size(); ++row) {
        m_Grid->Add_Row();
        Show_Line(row);
    }
    m_Grid->Set_Redraw(true);
    if (select_row >= 1 && select_row <= m_Dish.Lines.size())
        m_Grid->Select_Cell(select_row, std::max(1, m_Grid->Selected_Column()));
}

// Works everything out from the present state, so it can be called as often as needed. Copying
// needs a stored dish; a new dish can be saved even before anything is typed, and the checks then
// tell the user what is missing.
void frmRecipes::Enable_Commands()
{
    const bool base = Selected_Base().has_value();
    const bool line = m_Dish_Shown && m_Grid->Selected_Row() >= 1;
    m_Dish_Panel->setEnabled(m_Dish_Shown);
    m_cmdAddDish->setEnabled(base);
    m_cmdCopy->setEnabled(m_Dish_Shown && !m_Original_Name.isEmpty());
    m_cmdDelete->setEnabled(base || m_Dish_Shown);
    m_cmdImport->setEnabled(base);
    m_cmdExport->setEnabled(base);
    m_cmdRemoveLine->setEnabled(line);
    m_cmdUp->setEnabled(line && m_Grid->Selected_Row() > 1);
    m_cmdDown->setEnabled(line && m_Grid->Selected_Row() < m_Dish.Lines.size());
    m_cmdNet->setEnabled(line);
    const bool modified = Modified();
    m_cmdSave->setEnabled(m_Dish_Shown && (modified || m_Original_Name.isEmpty()));
    m_cmdRevert->setEnabled(modified);
    setWindowTitle(modified ? Caption + QStringLiteral(" *") : Caption);
}

void frmRecipes::Mark_Changed() { Enable_Commands(); }

// Receives the Dish_Field of a refusal as a number. The line matters only for the three grid
// fields; for the name and the output it is 0 and not used.
void frmRecipes::Focus_Field(int field, int line)
{
    switch (Dish_Field(field)) {
    case Dish_Field::Name: m_txtName->setFocus(Qt::OtherFocusReason); m_txtName->selectAll(); break;
    case Dish_Field::Out: m_txtOut->setFocus(Qt::OtherFocusReason); m_txtOut->selectAll(); break;
    case Dish_Field::Product: m_Grid->Select_Cell(line, Col_Full_Name); m_sgrLines->setFocus(); break;
    case Dish_Field::Gross: m_Grid->Select_Cell(line, Col_Gross); m_sgrLines->setFocus(); break;
    case Dish_Field::Net: m_Grid->Select_Cell(line, Col_Net); m_sgrLines->setFocus(); break;
    }
}

// Commands on bases and dishes.

void frmRecipes::Add_Base_Command()
{
    Guarded(Module, "cmdAddBase_Click", [this] {
        if (!Leave_Dish())
            return;
        // The names are read anew rather than taken from m_Bases, so a base added elsewhere since
        // the last reload counts as a repeat too.
        const std::optional<QString> name = Prompted_Name(Input_Box(QStringLiteral("Наименование новой базы рецептур:"), Title),
                                                          Base_Name_Rule(), Title, Base_Names(Load_Bases()));
        if (!name)
            return;
        const Recipe_Base base = Add_Base(*name);
        Refresh_Browser(base.Row_Id);
    });
}

void frmRecipes::Rename_Base_Command()
{
    Guarded(Module, "Rename_Base", [this] {
        const std::optional<Recipe_Base> base = Selected_Base();
        if (!base) {
            Refuse(QStringLiteral("Выберите базу, которую нужно переименовать."));
            return;
        }
        if (!Leave_Dish())
            return;
        const QList<Recipe_Base> bases = Load_Bases();
        const std::optional<QString> name =
            Prompted_Name(Input_Box(QStringLiteral("Новое наименование базы «%1»:").arg(base->Name), Title, base->Name),
                          Base_Name_Rule(), Title, Base_Names(bases), Base_Entry(bases, base->Row_Id));
        if (!name || *name == base->Name)
            return;
        Rename_Base(base->Row_Id, *name);
        Refresh_Browser(base->Row_Id, m_Original_Name);
    });
}

// Takes the first case that applies: a new dish not stored yet, the stored dish shown, then the
// selected base. The new dish has to come first, because it can be on screen while a base node is
// selected, and Delete would otherwise go for the whole base.
void frmRecipes::Delete_Command()
{
    Guarded(Module, "cmdDelete_Click", [this] {
        const QString key = clsTree_Adapter::Node_Key(m_Browser->Tree()->Selected_Node());
        const std::optional<Recipe_Base> base = Selected_Base();
        if (m_Dish_Shown && m_Original_Name.isEmpty()) {
            // A new dish not stored yet: there is nothing to delete but what was typed.
            if (!Modified()
                || Msg_Box(QStringLiteral("Новое блюдо не сохранено.\nОтказаться от него?"), Msg_Buttons::Yes_No,
                           Msg_Icon::Question, Title)
                       == Msg_Answer::Yes)
                Clear_Dish();
            return;
        }
        if (m_Dish_Shown && m_Dish_Base) {
            if (Msg_Box(QStringLiteral("Удалить блюдо «%1» из базы «%2»?").arg(m_Original_Name, m_Dish_Base->Name),
                        Msg_Buttons::Yes_No, Msg_Icon::Question, Title)
                != Msg_Answer::Yes)
                return;
            Delete_Dish(m_Dish_Base->Table, m_Original_Name);
            // Copied out first, since the reload may put another base into m_Dish_Base.
            const qint64 row = m_Dish_Base->Row_Id;
            // With no dish shown, Modified is false and the reload does not ask whether to save
            // the dish just deleted.
            m_Dish_Shown = false;
            m_Loaded = m_Dish = Dish();
            Refresh_Browser(row);
            return;
        }
        if (Is_Base_Key(key) && base) {
            const int count = Dish_Count(base->Table);
            if (Msg_Box(QStringLiteral("Удалить базу «%1»?\nВ ней блюд: %2; они будут удалены вместе с базой.")
                            .arg(base->Name, QString::number(count)),
                        Msg_Buttons::Yes_No, Msg_Icon::Question, Title)
                != Msg_Answer::Yes)
                return;
            Delete_Base(base->Row_Id);
            Refresh_Browser(-1);
            return;
        }
        Refuse(QStringLiteral("Выберите блюдо или базу, которые нужно удалить."));
    });
}

void frmRecipes::New_Dish_Command()
{
    Guarded(Module, "cmdAddDish_Click", [this] {
        const std::optional<Recipe_Base> base = Selected_Base();
        if (!base) {
            Refuse(QStringLiteral("Выберите базу, в которую нужно добавить блюдо."));
            return;
        }
        if (!Leave_Dish())
            return;
        // The tree keeps its selection: the new dish has no node until it is saved and the browser
        // reloaded. The base was read before Leave_Dish and is the one the dish will be stored in.
        Show_Dish(base, Dish(), QString(), true);
        m_txtName->setFocus(Qt::OtherFocusReason);
    });
}

void frmRecipes::Copy_Dish_Command()
{
    Guarded(Module, "cmdCopy_Click", [this] {
        if (!m_Dish_Shown || m_Original_Name.isEmpty() || !m_Dish_Base) {
            Refuse(QStringLiteral("Выберите блюдо, которое нужно копировать."));
            return;
        }
        if (!Leave_Dish())
            return;
        // Read after Leave_Dish, which may have saved the dish under a new name. Copy_Dish is
        // given only the stored name, so it is the stored rows that are copied and not the boxes
        // on screen.
        const Recipe_Base base = *m_Dish_Base;
        const QString source = m_Original_Name;
        const std::optional<QString> name =
            Prompted_Name(Input_Box(QStringLiteral("Наименование копии блюда «%1»:").arg(source), Title,
                                    source + QStringLiteral(" (копия)")),
                          Dish_Name_Rule(base.Name), Title, Dish_Names(base.Table));
        if (!name)
            return;
        Copy_Dish(base.Table, source, *name);
        Refresh_Browser(base.Row_Id, *name);
    });
}

// Checks and stores the dish; true only when Save_Dish went through. A refusal, a No to the
// question about net masses or an error in storing gives false, which is how Leave_Dish knows that
// it must not go on.
bool frmRecipes::Save_Command()
{
    bool stored = false;
    Guarded(Module, "cmdSave_Click", [&] {
        if (m_Grid->In_Edit())
            m_Grid->End_Edit();
        if (!m_Dish_Shown || !m_Dish_Base)
            return;
        const Dish dish = Current_Dish();
        const Recipe_Base base = *m_Dish_Base;
        if (const auto refusal = First_Refusal(dish, m_Original_Name, Dish_Names(base.Table), base.Name)) {
            Refuse(refusal->Text);
            Focus_Field(int(refusal->Field), refusal->Line);
            return;
        }
        // Reached only without refusals, so both masses of each line are positive numbers here.
        // One No ends the save and puts the cursor on that net mass.
        for (const int line : Net_Above_Gross(dish)) {
            if (Msg_Box(Net_Above_Gross_Question(dish, line), Msg_Buttons::Yes_No, Msg_Icon::Question, Title)
                != Msg_Answer::Yes) {
                Focus_Field(int(Dish_Field::Net), line);
                return;
            }
        }
        // The name the dish is stored under goes in beside the new one, so a rename can find its
        // old rows; m_Original_Name is therefore changed only afterwards.
        Save_Dish(base.Table, m_Original_Name, dish);
        stored = true;
        // These three bring the window in line with the base before the reload, which calls
        // Leave_Dish and would otherwise ask again about changes already stored.
        m_Original_Name = dish.Name;
        m_Dish = dish;
        m_Loaded = dish;
        if (m_Reselecting)
            return;  // stored on the way to another node, where the browser is read again
        Refresh_Browser(base.Row_Id, dish.Name);
    });
    return stored;
}

void frmRecipes::Revert_Command()
{
    Guarded(Module, "cmdRevert_Click", [this] {
        // Cancelled rather than ended: ending the edit would commit the typed value and could
        // raise a refusal just when it is being thrown away.
        if (m_Grid->In_Edit())
            m_Grid->Cancel_Edit();
        Show_Dish(m_Dish_Base, m_Loaded, m_Original_Name, m_Dish_Shown);
    });
}

// Lines.

std::optional<clsPicked_Product> frmRecipes::Pick(int row)
{
    QPoint point = m_sgrLines->mapToGlobal(QPoint(0, m_sgrLines->height() / 2));
    if (row >= 1 && row <= m_Grid->Row_Count()) {
        const QRect cell = m_Grid->Cell_Rect(row, Col_Full_Name);
        point = m_sgrLines->mapToGlobal(cell.bottomLeft());
    }
    if (Chooser())
        return Chooser()(this, point);
    return Pick_Product(this, point);
}

// Replaces only the code and the names. Masses, kind and the other stored columns of the line
// stay, so after a change of product the user's masses are still there. The caller marks the
// change.
void frmRecipes::Set_Product(int row, const clsPicked_Product& product)
{
    Dish_Line& line = m_Dish.Lines[row - 1];
    line.Code = QString::number(product.Code);
    line.Short_Name = product.Name;
    line.Full_Name = product.Full_Name;
    Show_Line(row);
}

void frmRecipes::Add_Line_Command()
{
    Guarded(Module, "cmdAddLine_Click", [this] {
        if (!m_Dish_Shown)
            return;
        const std::optional<clsPicked_Product> product = Pick(0);
        if (!product)
            return;
        Dish_Line line;
        // The list and the grid both grow before Set_Product, which indexes the one and writes to
        // the other by the same row number.
        m_Dish.Lines.append(line);
        const int row = int(m_Dish.Lines.size());
        m_Grid->Add_Row();
        Set_Product(row, *product);
        m_Grid->Select_Cell(row, Col_Gross);
        m_sgrLines->setFocus(Qt::OtherFocusReason);
        Mark_Changed();
    });
}

void frmRecipes::Remove_Line_Command()
{
    Guarded(Module, "cmdRemoveLine_Click", [this] {
        const int row = m_Grid->Selected_Row();
        if (!m_Dish_Shown || row < 1 || row > m_Dish.Lines.size())
            return;
        m_Dish.Lines.removeAt(row - 1);
        // The line that moved up is selected, or the new last one: removing row 3 of 3 selects row
        // 2, and removing the only line gives 0, no selection.
        Show_Lines(std::min(row, int(m_Dish.Lines.size())));
        Mark_Changed();
    });
}

void frmRecipes::Move_Line_Command(int direction)
{
    Guarded(Module, "cmdMove_Click", [&] {
        const int row = m_Grid->Selected_Row();
        const int to = row + direction;
        if (!m_Dish_Shown || row < 1 || to < 1 || to > m_Dish.Lines.size())
            return;
        // Only two neighbours change, so two rows are rewritten instead of the whole grid. The
        // selection goes with the line, so repeated Ctrl+Down keeps carrying the same one.
        m_Dish.Lines.swapItemsAt(row - 1, to - 1);
        Show_Line(row);
        Show_Line(to);
        m_Grid->Select_Cell(to, std::max(1, m_Grid->Selected_Column()));
        Mark_Changed();
    });
}

void frmRecipes::On_Edit_Requested(int row, int column, int key, bool& cancel)
{
    Guarded(Module, "sgrLines_RequestEdit", [&] {
        // Cancelled until a branch allows it: a row out of range or an early error must not leave
        // the grid waiting for an editor that was never opened. The name columns stay cancelled
        // even when a product is picked, as Set_Product has already filled the cells.
        cancel = true;
        if (!m_Dish_Shown || row < 1 || row > m_Dish.Lines.size())
            return;
        if (column == Col_Full_Name || column == Col_Short_Name) {
            // Names come from the product base: the picker chooses the product.
            if (const auto product = Pick(row)) {
                Set_Product(row, *product);
                Mark_Changed();
            }
            return;
        }
        cancel = false;
        QWidget* editor = m_txtEdit;
        if (column == Col_Gross || column == Col_Net) {
            m_txtMass->Set_Kind(Number_Kind::Mass, column == Col_Gross ? Gross_Field : Net_Field);
            editor = m_txtMass;
        }
        m_Cells->Open(editor, row, column, key, m_Grid->Cell_Text(row, column));
    });
}

void frmRecipes::On_Edit_Committed(int row, int column)
{
    Guarded(Module, "sgrLines_EditCommit", [&] {
        if (row < 1 || row > m_Dish.Lines.size())
            return;
        Dish_Line& line = m_Dish.Lines[row - 1];
        const QString text = m_txtEdit->text().trimmed();
        // A mass by the number rules; the cell editor refused a wrong one before the grid's
        // edit ended, an edit ended otherwise (the dish stored, the window left) is checked here.
        std::optional<double> mass;
        if (column == Col_Gross || column == Col_Net) {
            const Number_Check check = m_txtMass->Check();
            if (!check.Refusal.isEmpty()) {
                Refuse(check.Refusal);
                m_Cells->Refuse_Commit();
                return;
            }
            // A cleared cell passes the check with no value, and the mass is then kept as an empty
            // text.
            mass = check.Value;
        }
        switch (column) {
        case Col_Code: {
            // An unchanged code is not looked up, so a line whose product is no longer in the
            // product base can be opened and left without a refusal.
            if (text == line.Code)
                return;
            bool whole = false;
            const qint64 code = text.toLongLong(&whole);
            const std::optional<Product_Row> product = whole ? Product_By_Code(code) : std::nullopt;
            if (!product) {
                Refuse(QStringLiteral("Продукта с кодом «%1» нет в базе продуктов.").arg(text));
                m_Cells->Refuse_Commit();
                return;
            }
            Set_Product(row, clsPicked_Product{product->Code, product->Short_Name, product->Full_Name});
            break;
        }
        // Written back through Shown_Mass, so the cell has one form however it was typed: 12,50
        // becomes "12,5" where the decimal separator is a comma.
        case Col_Gross: line.Gross = mass ? Shown_Mass(*mass) : QString(); break;
        case Col_Net: line.Net = mass ? Shown_Mass(*mass) : QString(); break;
        default: return;
        }
        Show_Line(row);
        Mark_Changed();
    });
}

// Fills the menu of retention percentages for the selected line; false after a message when no
// line is selected, the product is unknown or the gross mass is not positive. The row and the
// percentages are kept in members, since the choice comes back later, through Apply_Retention, as
// nothing but an item number.
bool frmRecipes::Prepare_Net_Menu()
{
    bool ready = false;
    Guarded(Module, "Net_Mass", [&] {
        const int row = m_Grid->Selected_Row();
        if (!m_Dish_Shown || row < 1 || row > m_Dish.Lines.size()) {
            Refuse(QStringLiteral("Выберите строку продукта."));
            return;
        }
        const Dish_Line& line = m_Dish.Lines[row - 1];
        const QString name = Current_Dish().Name;
        const QString prefix = QStringLiteral("Блюдо «%1», строка %2").arg(name, QString::number(row));
        bool whole = false;
        const qint64 code = line.Code.toLongLong(&whole);
        const std::optional<Product_Retention> retention = whole ? Load_Retention(code) : std::nullopt;
        if (!retention) {
            Refuse(prefix + QStringLiteral(": продукта с кодом «%1» нет в базе продуктов.").arg(line.Code));
            return;
        }
        const auto gross = Mass_Of_Text(line.Gross);
        if (!gross || *gross <= 0) {
            Refuse(prefix + QStringLiteral(" (%1): сначала укажите массу брутто.").arg(line.Full_Name));
            return;
        }
        m_Net_Menu->Clear_Items();
        m_Net_Items.clear();
        m_Net_Row = row;
        const int month = QDate::currentDate().month();
        for (int n = 1; n <= retention->Variants.size(); ++n) {
            const auto& [variant, percent] = retention->Variants[n - 1];
            // Seasonal variants are taken as months in order, so n is both the place in the list
            // and the month number: in March the third item becomes the default.
            const QString caption = retention->Seasonal ? Month_Name(n, true, false) : variant;
            // A percentage that is missing or not above 0 is shown but cannot be chosen, and it is
            // left out of m_Net_Items.
            const bool usable = percent && *percent > 0;
            const int item = m_Net_Menu->Add_Item(
                caption + QStringLiteral(" — ") + (percent ? Percent_Text(*percent) : QStringLiteral("не задана")),
                QStringLiteral("Сохранность продукта, %"), {}, 0, usable);
            if (usable)
                m_Net_Items.insert(item, *percent);
            if (retention->Seasonal && n == month)
                m_Net_Menu->Menu()->setDefaultAction(m_Net_Menu->Item_Action(item));
        }
        ready = true;
    });
    return ready;
}

void frmRecipes::Net_Command()
{
    if (!Prepare_Net_Menu())
        return;
    const QRect cell = m_Grid->Cell_Rect(m_Net_Row, Col_Net);
    m_Net_Menu->Show_At(cell.bottomLeft());
}

void frmRecipes::Apply_Retention(int item)
{
    Guarded(Module, "cPNet_Click", [&] {
        // The lines can have changed since the menu was filled, so the row is tested again,
        // together with the item.
        if (!m_Net_Items.contains(item) || m_Net_Row < 1 || m_Net_Row > m_Dish.Lines.size())
            return;
        Dish_Line& line = m_Dish.Lines[m_Net_Row - 1];
        const auto gross = Mass_Of_Text(line.Gross);
        if (!gross)
            return;
        const double scale = std::pow(10.0, Net_Decimals);
        // Percentage of the gross mass, rounded to three decimals: 33.333 at 67 % is 22.33311,
        // scaled to 22333.11, rounded to 22333 and divided back to 22.333.
        line.Net = Shown_Mass(std::round(*gross * m_Net_Items.value(item) / 100 * scale) / scale);
        Show_Line(m_Net_Row);
        m_Grid->Select_Cell(m_Net_Row, Col_Net);
        Mark_Changed();
    });
}

// Import and export.

void frmRecipes::Import_Command()
{
    Guarded(Module, "cmdImport_Click", [this] {
        const std::optional<Recipe_Base> base = Selected_Base();
        if (!base) {
            Refuse(QStringLiteral("Выберите базу, в которую нужно добавить блюда."));
            return;
        }
        if (!Leave_Dish())
            return;
        auto* dialog = new frmImport(*base, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Copied into the handler, because Imported can come after this command has returned and
        // base is gone.
        const qint64 row = base->Row_Id;
        connect(dialog, &frmImport::Imported, this, [this, row] { Refresh_Browser(row); });
        // Opened before the file is asked for, so the file dialog appears over it. When no file is
        // chosen the import dialog stays open, and a file can be picked from there.
        dialog->open();
        const QString path = Choose_File(dialog, QStringLiteral("Импорт рецептур"), QString(), false);
        if (!path.isEmpty())
            dialog->Open_File(path);
    });
}

void frmRecipes::Export_Command()
{
    Guarded(Module, "cmdExport_Click", [this] {
        const std::optional<Recipe_Base> base = Selected_Base();
        if (!base) {
            Refuse(QStringLiteral("Выберите базу, которую нужно выгрузить."));
            return;
        }
        // The export reads the table, not the window, so changes still on screen get into the file
        // only if they are saved here.
        if (!Leave_Dish())
            return;
        QString suggested = base->Name;
        // Characters that Windows does not allow in file names become underscores: a base
        // "Супы/каши" is offered as "Супы_каши.xlsx".
        for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
            suggested.replace(c, u'_');
        suggested = QDir::home().filePath(suggested + QStringLiteral(".xlsx"));
        const QString path = Choose_File(this, QStringLiteral("Экспорт базы рецептур"), suggested, true);
        if (path.isEmpty())
            return;
        QList<Dish> dishes;
        {
            clsBusy_Pointer busy;
            dishes = Load_Dishes(base->Table);
            Export_Dishes(path, base->Name, dishes);
        }
        Msg_Box(QStringLiteral("База «%1» выгружена в файл\n%2\nБлюд: %3.")
                    .arg(base->Name, QDir::toNativeSeparators(path), QString::number(dishes.size())),
                Msg_Buttons::OK, Msg_Icon::Information, Title);
    });
}
