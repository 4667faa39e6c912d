#include "menu/frm_menu.h"

#include "controls/control_makers.h"
#include "controls/date_picker.h"
#include "controls/guard.h"
#include "controls/image_lists.h"
#include "controls/popup_menu.h"
#include "controls/progress_dialog.h"
#include "controls/tree_adapter.h"
#include "controls/twips.h"
#include "menu/costing_commands.h"
#include "menu/menu_add.h"
#include "menu/menu_export.h"
#include "menu/menu_keys.h"
#include "menu/menu_recost.h"
#include "menu/menu_save.h"
#include "menu/menu_storage.h"
#include "menu/menu_tree_nodes.h"
#include "menu/menu_workspace.h"
#include "menu/price_correction.h"
#include "menu/recipe_browser.h"
#include "data/sale_points_store.h"
#include "model/busy_pointer.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/status_line.h"
#include "model/workspace.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "settings/helpers.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <cmath>


const QString frmMenu::Caption = QStringLiteral("Меню");

namespace {

constexpr const char* Module = "frmMenu";

// The smallest width and height of each tree, in twips: a few rows of names, and room beside
// the tree for the ">" and "<" buttons.
constexpr int Smallest_Tree = 1500;

// What an entry of the date list holds besides its text.
constexpr int Menu_Date_Role = Qt::UserRole;
constexpr int Menu_Sale_Point_Role = Qt::UserRole + 1;
constexpr int Menu_Sale_Point_Name_Role = Qt::UserRole + 2;

// The lines of a list in a box, the first ones when there are many.
QString Listed(const QStringList& lines)
{
    constexpr qsizetype Shown = 15;
    QString text = lines.mid(0, Shown).join(u'\n');
    if (lines.size() > Shown)
        text += QStringLiteral("\n... и ещё ") + QString::number(lines.size() - Shown);
    return text;
}

// Twips as whole pixels rounded down, in twips again; a negative size stays negative.
int Whole_Pixels_Down(int twips)
{
    return Pixels_To_Twips(int(std::floor(twips * Screen_Dpi() / Twips_Per_Inch)));
}

}

frmMenu::frmMenu(QWidget* parent) : clsChild_Window(Caption, Module, {11100, 7695}, parent)
{
    Build_Controls();
    Connect_Handlers();
    Restore_Geometry();
    Guarded(Module, "Form_Load", [this] { Form_Load(); });
    Lay_Out();
}

frmMenu::~frmMenu() = default;

void frmMenu::Build_Controls()
{
    QWidget* c = Client();

    m_lblDate = Make_Label(c, "lblDate", QStringLiteral("&Дата"));
    m_dtpDate = new clsDate_Picker(c);
    m_dtpDate->setObjectName(QStringLiteral("dtpDate"));
    m_dtpDate->setToolTip(QStringLiteral("Дата на которую составляется (составлено) меню"));
    m_lblReal = Make_Label(c, "lblReal", QStringLiteral("д&ля"));
    m_cboReal = new QComboBox(c);
    m_cboReal->setObjectName(QStringLiteral("cboReal"));
    m_cboReal->setEditable(false);
    m_cboReal->setToolTip(QStringLiteral("Для кого составляется меню"));
    m_cmdReadMenu = Make_Button(c, "cmdReadMenu", QStringLiteral("Загру&зить меню"),
                                QStringLiteral("Загрузить выбранное меню"));
    m_cboMenu = new QComboBox(c);
    m_cboMenu->setObjectName(QStringLiteral("cboMenu"));
    m_cboMenu->setEditable(true);
    m_cboMenu->setInsertPolicy(QComboBox::NoInsert);
    m_cboMenu->setToolTip(QStringLiteral("список дат на которые сохранено меню"));
    m_lblBl = Make_Label(c, "lblBl", QStringLiteral("&Блюда"));
    m_trvBl = Make_Tree(c, "trvBl", QStringLiteral("Доступ к рецептурам системы"));
    m_trvBl->setAllColumnsShowFocus(true);
    m_cmdAdd = Make_Button(c, "cmdAdd", QStringLiteral(">"), QStringLiteral("добавить рецептуру в меню"));
    m_cmdDel = Make_Button(c, "cmdDel", QStringLiteral("<"), QStringLiteral("удалить рецептуру из меню"));
    m_lblMenu = Make_Label(c, "lblMenu", QStringLiteral("&Меню"));
    m_trvMenu = Make_Tree(c, "trvMenu", QStringLiteral("структура меню"));
    m_LblBuff = Make_Label(c, "LblBuff", QString());
    m_LblBuff->setEnabled(false);
    m_LblBuff->setAttribute(Qt::WA_TranslucentBackground);
    m_LblBuff->setAutoFillBackground(false);
    m_lblOut = Make_Label(c, "lblOut", QStringLiteral("Пересчет на в&ыход"));
    m_txtOut = Make_Text(c, "txtOut",
                         QStringLiteral("на какой выход пересчитать рецептуру (если не заполняется или 0, то выход не "
                                        "пересчитывается; выход частями, например 150/50, складывается)"));

    m_lblDate->setBuddy(m_dtpDate);
    m_lblReal->setBuddy(m_cboReal);
    m_lblBl->setBuddy(m_trvBl);
    m_lblMenu->setBuddy(m_trvMenu);
    m_lblOut->setBuddy(m_txtOut);

    // The design places and sizes; the layout rules move them on every resize.
    Place(m_lblDate, 120, 240);
    Place(m_dtpDate, 600, 120, 1935, 375);
    Place(m_lblReal, 2640, 240);
    Place(m_cboReal, 3000, 120, 2895, 315);
    Place(m_cmdReadMenu, 8280, 120, 1575, 375);
    Place(m_cboMenu, 6000, 120, 2175, 315);
    Place(m_lblBl, 120, 600, 1695, 255);
    Place(m_trvBl, 120, 840, 5175, 5775);
    Place(m_cmdAdd, 5280, 1560, 375, 375);
    Place(m_cmdDel, 5280, 2400, 375, 375);
    Place(m_lblMenu, 5640, 600, 1095, 255);
    Place(m_trvMenu, 5640, 840, 3015, 5775);
    Place(m_LblBuff, 120, 6720, 3135, 255);
    Place(m_lblOut, 120, 7200);
    Place(m_txtOut, 1680, 7200, 1335, 285);
    for (QLabel* label : {m_lblDate, m_lblReal, m_lblOut})
        label->adjustSize();

    // Tab order follows the design's order of the controls.
    QWidget* order[] = {m_dtpDate, m_cboReal, m_cboMenu, m_cmdReadMenu, m_trvBl, m_cmdAdd, m_cmdDel, m_trvMenu, m_txtOut};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    m_Browser = new clsRecipe_Browser(m_trvBl, m_LblBuff);
    m_Browser->Set_Output_Box(m_txtOut);
    m_Menu_Tree = new clsTree_Adapter(m_trvMenu);
    m_Popup = new clsPopup_Menu(m_trvMenu);
    // Installed after the adapter's, so it sees the mouse first.
    m_trvMenu->viewport()->installEventFilter(this);
    Collect_Access_Keys();
}

void frmMenu::Connect_Handlers()
{
    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(m_cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(m_cmdReadMenu, &QPushButton::clicked, this, [this] { cmdReadMenu_Click(); });
    connect(m_cboMenu, &QComboBox::currentIndexChanged, this, [this] { Show_Date_From_Its_Start(); });
    connect(m_Browser, &clsRecipe_Browser::Add_Requested, this, [this] { cmdAdd_Click(); });

    connect(m_Menu_Tree, &clsTree_Adapter::Node_Expanded, this,
            [this](QTreeWidgetItem* node) { Menu_Node_Expanded(node, true); });
    connect(m_Menu_Tree, &clsTree_Adapter::Node_Collapsed, this,
            [this](QTreeWidgetItem* node) { Menu_Node_Expanded(node, false); });
    connect(m_Menu_Tree, &clsTree_Adapter::Double_Click, this, [this](QTreeWidgetItem*) { Price_Correction(); });
    connect(m_Menu_Tree, &clsTree_Adapter::Key_Down, this, [this](int key, Qt::KeyboardModifiers, bool&) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            Price_Correction();
    });
    connect(m_Menu_Tree, &clsTree_Adapter::Context_Menu_Requested, this,
            [this](QPoint position) { Show_Popup(position); });
    connect(m_Popup, &clsPopup_Menu::Item_Chosen, this, [this](int number) { cPMenu_Click(number); });
    connect(&clsList_Changes::Instance(), &clsList_Changes::Sale_Points_Changed, this,
            [this] { Guarded(Module, "ShowSel", [this] { Refill_Sale_Points(); }); });
}

void frmMenu::Form_Load()
{
    m_Tree_Building = false;

    m_cboMenu->clear();

    const int variant_count = int(Menu_Names.size());
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(variant_count);
    Menu_Variants.assign(std::size_t(variant_count), Menu_Variant_Row{});
    m_Read_Menu_Names = QStringList{QString()};

    Load_Menu_Menu();

    // Each read of the bases on its own: one that fails (a damaged table, a base another program
    // keeps locked) costs its message, and the rest of the window still fills.
    Guarded(Module, "Load_Menu_Dates", [this] { Fill_Menu_Dates(); });

    for (int j = 1; j <= variant_count; ++j)
        Menu_Variants[std::size_t(j - 1)] = {Menu_Names[j - 1], QString::number(j)};

    Guarded(Module, "ShowSel", [this] { ShowSel(m_cboReal); });
    Guarded(Module, "Prepare_Tree_Bl", [this] { m_Browser->Prepare_Tree_Bl(); });
    Clear_Menu(false);
    Prepare_Tree_Menu();
    m_Expand_States = {{QString(), QString()}};
}

void frmMenu::Fill_Menu_Dates()
{
    const std::vector<Stored_Menu_Entry> menus = Load_Stored_Menus();
    if (menus.empty())
        return;
    QHash<qlonglong, QString> names;
    for (const Sale_Point_Row& point : Read_Sale_Point_Rows())
        names.insert(point.ID, point.Name);
    for (const Stored_Menu_Entry& menu : menus) {
        const auto name = names.constFind(menu.ID_Real);
        // A sale point removed from its list since is named by its code.
        const QString point = name != names.constEnd() ? *name : QStringLiteral("точка № ") + QString::number(menu.ID_Real);
        m_cboMenu->addItem(menu.Date_Text + QStringLiteral(" — ") + point);
        const int entry = m_cboMenu->count() - 1;
        m_cboMenu->setItemData(entry, menu.Date_Text, Menu_Date_Role);
        m_cboMenu->setItemData(entry, menu.ID_Real, Menu_Sale_Point_Role);
        m_cboMenu->setItemData(entry, point, Menu_Sale_Point_Name_Role);
    }
    // The box keeps its design width: its text shows from the date on, and its list is as wide
    // as its longest entry.
    m_cboMenu->view()->setMinimumWidth(m_cboMenu->view()->sizeHintForColumn(0) + 2 * m_cboMenu->view()->frameWidth()
                                       + m_cboMenu->view()->verticalScrollBar()->sizeHint().width());
    Show_Date_From_Its_Start();
}

void frmMenu::Show_Date_From_Its_Start()
{
    if (QLineEdit* edit = m_cboMenu->lineEdit())
        edit->setCursorPosition(0);
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (m_trvMenu && watched == m_trvMenu->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return clsChild_Window::eventFilter(watched, event);
}

QSize frmMenu::Smallest_Size() const
{
    const QSize frame = Normal_Frame();
    // Across: the widest row as the rules place it (no rule moves them with the width), with
    // the rules' gap after its last control, and the two trees beside the buttons.
    int width = 2 * L(m_trvBl) + W(m_cmdAdd) + 180 + 2 * Smallest_Tree;
    for (const QWidget* w : {static_cast<const QWidget*>(m_cboMenu), static_cast<const QWidget*>(m_LblBuff),
                             static_cast<const QWidget*>(m_txtOut)})
        width = std::max(width, L(w) + W(w) + 50 + frame.width());
    // Down: the rules of the trees' height solved for a tree of the smallest height.
    const int height = T(m_trvBl) + Smallest_Tree + 100 + H(m_LblBuff) + 40 + 20 + H(m_lblOut) + 700;
    return {width, height};
}

void frmMenu::Form_Resize()
{
    // The rules are written for the outer size of the window in its normal state. Maximised
    // in the main window it has no frame of its own: the rules see the size its frame would
    // add, so that the controls keep the margins they have in the normal state.
    const QSize extra = Normal_Frame().isEmpty() ? QSize() : Normal_Frame() - Current_Frame();
    const int Width = Window_Width() + extra.width();
    const int Height = Window_Height() + extra.height();

    Set_Left(m_lblDate, 50);
    Set_Top(m_lblDate, 100);
    Set_Left(m_dtpDate, L(m_lblDate) + W(m_lblDate) + 50);
    Set_Top(m_dtpDate, 50);
    Set_Left(m_lblReal, L(m_dtpDate) + W(m_dtpDate) + 50);
    Set_Top(m_lblReal, T(m_lblDate));
    Set_Left(m_cboReal, L(m_lblReal) + W(m_lblReal) + 50);
    Set_Top(m_cboReal, T(m_lblReal) - 20);
    Set_Top(m_cmdReadMenu, T(m_cboReal));
    Set_Left(m_cmdReadMenu, L(m_cboReal) + W(m_cboReal) + 50);
    Set_Top(m_cboMenu, T(m_cmdReadMenu));
    Set_Left(m_cboMenu, L(m_cmdReadMenu) + W(m_cmdReadMenu) + 50);
    Set_Top(m_lblBl, T(m_dtpDate) + H(m_dtpDate) + 50);
    Set_Left(m_lblBl, L(m_lblDate));
    Set_Left(m_trvBl, L(m_lblBl));
    Set_Top(m_trvBl, T(m_lblBl) + H(m_lblBl));
    Set_Left(m_lblOut, L(m_lblBl));
    Set_Top(m_lblOut, Height - H(m_lblOut) - 700);
    Set_Top(m_txtOut, T(m_lblOut) - 20);
    Set_Left(m_txtOut, L(m_lblOut) + W(m_lblOut) + 50);
    Set_Top(m_lblMenu, T(m_lblBl));
    Set_Left(m_LblBuff, L(m_lblBl));
    Set_Top(m_LblBuff, T(m_lblOut) - H(m_LblBuff) - 20);
    Set_Height(m_trvBl, T(m_txtOut) - T(m_trvBl) - 100 - H(m_LblBuff) - 40);
    Set_Height(m_trvMenu, H(m_trvBl));
    Set_Top(m_trvMenu, T(m_trvBl));
    // Whole pixels down: rounded to the nearest, the two trees and the gaps between them could
    // come a pixel wider than the window.
    Set_Width(m_trvBl, Whole_Pixels_Down((Width - 2 * L(m_trvBl) - W(m_cmdAdd) - 180) / 2));
    Set_Left(m_trvMenu, L(m_trvBl) + W(m_trvBl) + 50 + W(m_cmdAdd) + 50);
    Set_Width(m_trvMenu, W(m_trvBl));
    Set_Left(m_lblMenu, L(m_trvMenu));
    Set_Left(m_cmdAdd, L(m_trvBl) + W(m_trvBl) + 50);
    Set_Left(m_cmdDel, L(m_trvBl) + W(m_trvBl) + 50);
    Set_Top(m_cmdAdd, T(m_trvBl) + 300);
    Set_Top(m_cmdDel, T(m_cmdAdd) + H(m_cmdAdd) + 50);
}

// The menu tree.

void frmMenu::Prepare_Tree_Menu()
{
    m_Menu_Tree->Clear();
    m_Last_Added_Node = nullptr;
    for (const clsMenu_Tree_Node& node : Menu_Tree_First_Nodes().Nodes)
        m_Menu_Tree->Add_Node(m_Menu_Tree->Node_By_Key(node.Parent_Key), node.Key, node.Text, node.Image);
    if (m_Menu_Tree->Node_Count() > 0)
        m_Menu_Tree->Select_Node(m_Menu_Tree->Node_By_Number(1));
    m_Menu_Tree->Set_Image_List(&imlMainV());
}

void frmMenu::Generate_Tree_Menu()
{
    const clsMenu_Tree tree = Menu_Tree_Nodes();

    // Drawn once, with every node in place, even when the rebuild fails half-way.
    struct clsDrawn_Once
    {
        QWidget* Tree;
        ~clsDrawn_Once() { Tree->setUpdatesEnabled(true); }
    } drawn{m_Menu_Tree->Tree()};
    drawn.Tree->setUpdatesEnabled(false);
    m_Tree_Building = true;
    m_Menu_Tree->Clear();
    // The old node went with the old tree; without a dish in the last slot there is none.
    m_Last_Added_Node = nullptr;
    m_Menu_Tree->Set_Image_List(&imlMainV());
    std::vector<clsTree_Adapter::clsNode> nodes;
    nodes.reserve(tree.Nodes.size());
    for (const clsMenu_Tree_Node& node : tree.Nodes)
        nodes.push_back({node.Key, node.Parent_Key, node.Text, node.Image});
    const QList<QTreeWidgetItem*> items = m_Menu_Tree->Add_Nodes(nodes);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!tree.Nodes[std::size_t(i)].Tip.isEmpty())
            items[i]->setToolTip(0, tree.Nodes[std::size_t(i)].Tip);
    if (!tree.Last_Added_Key.isEmpty())
        m_Last_Added_Node = m_Menu_Tree->Node_By_Key(tree.Last_Added_Key);
    m_Tree_Building = false;

    for (QTreeWidgetItem* item : items) {
        if (item->childCount() > 0)
            clsTree_Adapter::Set_Expanded(item, ShowExpandByKey(clsTree_Adapter::Node_Key(item)));
    }
}

int frmMenu::GetIndexByKey(const QString& key, const clsTree_Adapter& tree)
{
    const int count = tree.Node_Count();
    for (int n = 1; n <= count; ++n)
        if (clsTree_Adapter::Node_Key(tree.Node_By_Number(n)) == key)
            return n;
    return -1;
}

bool frmMenu::ShowExpandByKey(const QString& key) const
{
    for (const auto& [state_key, flag] : m_Expand_States)
        if (state_key == key)
            return flag == QLatin1String("True");
    return false;
}

void frmMenu::Menu_Node_Expanded(QTreeWidgetItem* node, bool expanded)
{
    if (m_Tree_Building)
        return;
    Guarded(Module, expanded ? "trvMenu_Expand" : "trvMenu_Collapse", [&] {
        const QString key = clsTree_Adapter::Node_Key(node);
        const QString flag = expanded ? QStringLiteral("True") : QStringLiteral("False");
        for (auto& [state_key, state] : m_Expand_States) {
            if (state_key == key) {
                state = flag;
                return;
            }
        }
        m_Expand_States.append({key, flag});
    });
}

void frmMenu::Show_Menu_Node(QTreeWidgetItem* node)
{
    if (!node)
        return;
    for (QTreeWidgetItem* up = clsTree_Adapter::Node_Parent(node); up; up = clsTree_Adapter::Node_Parent(up))
        clsTree_Adapter::Set_Expanded(up, true);
    m_Menu_Tree->Select_Node(node);
    m_trvMenu->scrollToItem(node);
}

// The pop-up menu.

void frmMenu::Load_Menu_Menu()
{
    m_Popup->Clear_Items();
    const QString excel = QStringLiteral("&Excel");
    const QString in_excel = QStringLiteral("в Excel");
    const QString word = QStringLiteral("&Word");
    const QString in_word = QStringLiteral("в Word");
    const QString export_help = QStringLiteral("Экспорт меню");
    m_Popup->Add_Item(QStringLiteral("&Сохранить"), QStringLiteral("Сохранить меню в базу"));
    m_Popup->Add_Item(QStringLiteral("Пересчитать по текущим &ценам"),
                      QStringLiteral("Пересчитать блюда меню по сегодняшним ценам и наценкам"));
    m_Popup->Add_Item(QStringLiteral("&Экспорт меню"), export_help);
    m_Popup->Add_Item(excel, in_excel, {}, Item_Export_Menu);
    m_Popup->Add_Item(word, in_word, {}, Item_Export_Menu, false);
    m_Popup->Add_Item(QStringLiteral("&Очистить"), QStringLiteral("Очистить составленное меню"));
    m_Popup->Add_Item(QStringLiteral("-"));
    m_Popup->Add_Item(QStringLiteral("&Экспорт калькуляции"), export_help);
    m_Popup->Add_Item(excel, in_excel, {}, Item_Export_Calc);
    m_Popup->Add_Item(word, in_word, {}, Item_Export_Calc, false);
    m_Popup->Add_Item(QStringLiteral("Экспорт &всей калькуляции"), export_help);
    m_Popup->Add_Item(excel, in_excel, {}, Item_Export_All_Calc);
    m_Popup->Add_Item(word, in_word, {}, Item_Export_All_Calc, false);
    m_Popup->Add_Item(QStringLiteral("-"));
    m_Popup->Add_Item(QStringLiteral("Корректировка цены"), {}, {}, 0, false, QStringLiteral("CorPrice"));
    m_Popup->Apply_Look_Settings(Caption);
}

void frmMenu::Show_Popup(const QPoint& tree_point)
{
    Guarded(Module, "trvMenu_MouseUp", [&] {
        m_Popup->Enable_Item(Item_CorPrice, isBl(clsTree_Adapter::Node_Key(m_Menu_Tree->Selected_Node())));
        m_Popup->Show_At(tree_point);
    });
}

void frmMenu::cPMenu_Click(int position)
{
    Guarded(Module, "cPMenu_Click", [&] {
        switch (position) {
        case Item_Save:
            Save_Command();
            break;
        case Item_Recost:
            Recost_Command();
            break;
        case Item_Export_Menu_Excel: {
            clsProgress_Dialog progress(this);
            Export_Menu([this] { Button(); }, progress, {m_dtpDate->Value(), m_cboReal->currentText()});
            break;
        }
        case Item_Clear:
            Clear_Menu(true);
            break;
        case Item_Export_Calc_Excel: {
            clsProgress_Dialog progress(this);
            Calc_Prev(clsTree_Adapter::Node_Key(m_Menu_Tree->Selected_Node()), m_dtpDate->Value(), progress);
            break;
        }
        case Item_Export_All_Calc_Excel: {
            QStringList keys;
            const int count = m_Menu_Tree->Node_Count();
            for (int n = 1; n <= count; ++n)
                keys << clsTree_Adapter::Node_Key(m_Menu_Tree->Node_By_Number(n));
            clsProgress_Dialog progress(this);
            Calc_Prev_All(keys, m_dtpDate->Value(), progress);
            break;
        }
        default:
            if (position >= 1 && position <= m_Popup->Item_Count()
                && m_Popup->Item_Key(position) == QLatin1String("CorPrice"))
                Price_Correction();
            break;
        }
    });
}

bool frmMenu::Save_Command()
{
    // The sale point is asked for only when there is something to store; a menu is never
    // stored under no sale point (the list empty or its entry gone): it could not be read back
    // as any sale point's menu. The message has been shown then.
    const bool any_dish = Menu_Has_Dishes();
    const qlonglong kod_real = any_dish ? Selected_Sale_Point() : -1;
    bool whole = false;
    if (!any_dish || kod_real >= 0) {
        const Menu_Save_Result saved = Save_Menu(m_dtpDate->Value(), kod_real);
        whole = saved.Whole && saved.Variants > 0;
        if (whole) {
            m_Menu_Changed = false;
            // The new prices are the stored ones now.
            if (Forget_Old_Prices())
                Generate_Tree_Menu_Keeping_Selection();
        }
    }
    Button();
    return whole;
}

void frmMenu::Generate_Tree_Menu_Keeping_Selection()
{
    const QString selected = clsTree_Adapter::Node_Key(m_Menu_Tree->Selected_Node());
    Generate_Tree_Menu();
    if (QTreeWidgetItem* node = m_Menu_Tree->Node_By_Key(selected))
        m_Menu_Tree->Select_Node(node);
    else if (m_Menu_Tree->Node_Count() > 0)
        m_Menu_Tree->Select_Node(m_Menu_Tree->Node_By_Number(1));
}

void frmMenu::Recost_Command()
{
    if (!Menu_Has_Dishes())
        return;
    const qlonglong kod_real = Selected_Sale_Point();
    // Without the sale point its markups are unknown: the message has been shown.
    if (kod_real < 0)
        return;
    clsRecost_Result result;
    {
        const clsBusy_Pointer busy;
        result = Recost_Menu(kod_real, m_dtpDate->Value().month());
    }
    if (result.Dishes > 0)
        m_Menu_Changed = true;
    Generate_Tree_Menu_Keeping_Selection();

    const double change = result.New_Total - result.Old_Total;
    const QString sign = Price_Text(change) == Price_Text(0) ? QString() : change > 0 ? QStringLiteral("+") : QString();
    Status_Line(QStringLiteral("По текущим ценам пересчитано ")
                + Count_Text(result.Dishes, QStringLiteral("блюдо"), QStringLiteral("блюда"), QStringLiteral("блюд"))
                + QStringLiteral(", цена изменилась у ") + QString::number(result.Changed) + QStringLiteral(": итого ")
                + Price_Text(result.Old_Total) + QStringLiteral(" → ") + Price_Text(result.New_Total) + QStringLiteral(" (")
                + sign + Price_Text(change) + u')');

    QStringList parts;
    if (!result.Not_Recosted.isEmpty())
        parts << QStringLiteral("Не пересчитаны, их рецептур нет в базах (цены прежние):\n") + Listed(result.Not_Recosted);
    if (!result.No_Price.isEmpty())
        parts << QStringLiteral("Нет цены у продуктов:\n") + Listed(result.No_Price);
    if (!parts.isEmpty())
        Msg_Box(parts.join(QStringLiteral("\n\n")), Msg_Buttons::OK, Msg_Icon::Exclamation,
                QStringLiteral("Пересчет по текущим ценам"));
}

bool frmMenu::May_Leave_Menu()
{
    if (!m_Menu_Changed || !Menu_Has_Dishes())
        return true;
    switch (Msg_Box(QStringLiteral("Сохранить меню?"), Msg_Buttons::Yes_No_Cancel, Msg_Icon::Question, Caption)) {
    case Msg_Answer::Yes: {
        // A save that fails, or that the user leaves undone, has said so: the window stays, with
        // the menu in it.
        bool saved = false;
        Guarded(Module, "Save_Menu", [&] { saved = Save_Command(); });
        return saved;
    }
    case Msg_Answer::No:
        return true;
    default:
        return false;
    }
}

void frmMenu::closeEvent(QCloseEvent* event)
{
    if (!May_Leave_Menu()) {
        event->ignore();
        return;
    }
    clsChild_Window::closeEvent(event);
}

void frmMenu::Price_Correction()
{
    Guarded(Module, "CorPrice", [this] {
        const std::optional<QString> reselect = CorPrice(clsTree_Adapter::Node_Key(m_Menu_Tree->Selected_Node()));
        if (!reselect)
            return;
        m_Menu_Changed = true;
        Generate_Tree_Menu();
        Show_Menu_Node(m_Menu_Tree->Node_By_Key(*reselect));
    });
}

// Sale points, the lock and clearing.

void frmMenu::Button()
{
    // The dishes of every variant are priced for the chosen sale point.
    bool dishes = false;
    for (int j = 1, count = m_Menu_Tree->Child_Count(nullptr); j <= count && !dishes; ++j)
        dishes = m_Menu_Tree->Child_Count(m_Menu_Tree->Child(nullptr, j)) > 0;
    m_cboReal->setEnabled(!dishes);
}

void frmMenu::ShowSel(QComboBox* list)
{
    const QList<Sale_Point_Row> points = Read_Sale_Point_Rows();
    list->clear();
    if (points.isEmpty()) {
        Msg_Box(QStringLiteral("Нет точек реализации\nПеред работой необходимо их добавить"), Msg_Buttons::OK,
                Msg_Icon::Critical, QStringLiteral("Точки реализации"));
        return;
    }
    for (const Sale_Point_Row& point : points)
        list->addItem(point.Name, point.ID);
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

void frmMenu::Refill_Sale_Points()
{
    const QVariant chosen = m_cboReal->currentData();
    m_cboReal->clear();
    for (const Sale_Point_Row& point : Read_Sale_Point_Rows())
        m_cboReal->addItem(point.Name, point.ID);
    // The chosen one deleted while the menu holds dishes priced for it, none is chosen.
    const int again = m_cboReal->findData(chosen);
    m_cboReal->setCurrentIndex(again >= 0 || !m_cboReal->isEnabled() ? again : 0);
}

qlonglong frmMenu::ShowKodReal(int position)
{
    const QList<Sale_Point_Row> points = Read_Sale_Point_Rows();
    if (position < 1 || position > points.size()) {
        Msg_Box(QStringLiteral("Ошибка, точка реализации отсутствует в списке"), Msg_Buttons::OK, Msg_Icon::None,
                App_Title);
        return -1;
    }
    return points[position - 1].ID;
}

qlonglong frmMenu::Selected_Sale_Point() const { return ShowKodReal(m_cboReal->currentIndex() + 1); }

void frmMenu::Clear_Menu(bool ask)
{
    if (ask
        && Msg_Box(QStringLiteral("Активное меню удалится,\nпродолжить?"), Msg_Buttons::Yes_No, Msg_Icon::Information,
                   QStringLiteral("Разработка меню"))
               != Msg_Answer::Yes)
        return;
    Reset_Menu_Workspace(Menu_Names);
    m_Read_Menu_Names = QStringList{QString()};
    m_Menu_Changed = false;
    Generate_Tree_Menu();
    if (m_Menu_Tree->Node_Count() > 0)
        m_Menu_Tree->Select_Node(m_Menu_Tree->Node_By_Number(1));
    Button();
}

// Adding, removing and reading.

void frmMenu::cmdAdd_Click()
{
    Guarded(Module, "cmdAdd_Click", [this] {
        clsAdd_Command command;
        QTreeWidgetItem* target = m_Menu_Tree->Selected_Node();
        command.Menu_Key = clsTree_Adapter::Node_Key(target);
        QTreeWidgetItem* target_parent = clsTree_Adapter::Node_Parent(target);
        command.Menu_Parent_Key = clsTree_Adapter::Node_Key(target_parent);
        command.Menu_Grandparent_Key = clsTree_Adapter::Node_Key(clsTree_Adapter::Node_Parent(target_parent));
        // The browser turns a selected product into its dish only once there is a place to add to.
        if (target) {
            if (const auto picked = m_Browser->Selected_Dish()) {
                command.Browser_Key = clsTree_Adapter::Node_Key(picked->Node);
                command.Browser_Text = picked->Node_Text;
                command.Browser_Parent_Text = picked->Base_Name;
            } else {
                QTreeWidgetItem* node = m_Browser->Tree()->Selected_Node();
                command.Browser_Key = clsTree_Adapter::Node_Key(node);
                command.Browser_Text = clsTree_Adapter::Node_Text(node);
                command.Browser_Parent_Text = clsTree_Adapter::Node_Text(clsTree_Adapter::Node_Parent(node));
            }
        }
        command.Out_Text = m_txtOut->text();
        command.Sale_Point = [this] { return Selected_Sale_Point(); };
        // Seasonal products take the retention of the menu's month, not of the computer's clock.
        command.Month = m_dtpDate->Value().month();

        const QString target_key = command.Menu_Key;
        bool added = false;
        const Add_Result result = Add_Dish_Command(command, &added);
        if (added) {
            m_Menu_Changed = true;
            // The dish added holds the last slot.
            Status_Line(No_Price_Text(No_Price_Names(*Menu_Dishes(Menu_Dishes.Upper()))));
        }
        switch (result) {
        case Add_Result::Refused:
            Button();
            break;
        case Add_Result::Stopped:
            break;
        case Add_Result::Tried:
            Generate_Tree_Menu();
            // Without a dish in the last slot (nothing could be added to an empty menu) the
            // place the user chose stays selected.
            Show_Menu_Node(m_Last_Added_Node ? m_Last_Added_Node : m_Menu_Tree->Node_By_Key(target_key));
            m_cboReal->setEnabled(false);
            break;
        }
    });
}

void frmMenu::cmdDel_Click()
{
    Guarded(Module, "cmdDel_Click", [this] {
        QTreeWidgetItem* node = m_Menu_Tree->Selected_Node();
        const QString key = clsTree_Adapter::Node_Key(node);
        int variant = 0;
        QTreeWidgetItem* variant_node = nullptr;
        if (isBl(key)) {
            variant_node = clsTree_Adapter::Node_Parent(clsTree_Adapter::Node_Parent(node));
            variant = GetIDMenuGromName(clsTree_Adapter::Node_Text(variant_node));
        }
        // The dish shown below the removed one in its variant; its slot may move down by one.
        const std::shared_ptr<clsProds> next = Next_Dish_Header(node);
        const QString variant_key = clsTree_Adapter::Node_Key(variant_node);
        if (Remove_Dish_Command(key, variant)) {
            m_Menu_Changed = true;
            Generate_Tree_Menu();
            QTreeWidgetItem* select = next ? m_Menu_Tree->Node_By_Key(QStringLiteral("blu") + variant_key.mid(3, 4)
                                                                      + Code4(next->ID.trimmed().toInt()))
                                           : nullptr;
            if (!select)
                select = m_Menu_Tree->Node_By_Key(variant_key);
            Show_Menu_Node(select);
        }
        Button();
    });
}

std::shared_ptr<clsProds> frmMenu::Next_Dish_Header(QTreeWidgetItem* dish_node) const
{
    const QString key = clsTree_Adapter::Node_Key(dish_node);
    if (!isBl(key))
        return nullptr;
    QTreeWidgetItem* group = clsTree_Adapter::Node_Parent(dish_node);
    QTreeWidgetItem* variant = clsTree_Adapter::Node_Parent(group);
    // The dish nodes of the variant in the tree's order, groups one after the other.
    QString next_key;
    bool after = false;
    for (int g = 1; g <= m_Menu_Tree->Child_Count(variant) && next_key.isEmpty(); ++g) {
        QTreeWidgetItem* group_node = m_Menu_Tree->Child(variant, g);
        for (int d = 1; d <= m_Menu_Tree->Child_Count(group_node); ++d) {
            const QString dish_key = clsTree_Adapter::Node_Key(m_Menu_Tree->Child(group_node, d));
            if (after) {
                next_key = dish_key;
                break;
            }
            after = dish_key == key;
        }
    }
    if (next_key.isEmpty())
        return nullptr;
    const int j = Key_First_Num(next_key);
    if (!Variant_Dishes.Has(j))
        return nullptr;
    for (const auto& entry : *Variant_Dishes(j)->colBludo())
        if (entry->clsProds()->ID.trimmed().toInt() == Key_Last_Num(next_key))
            return entry->clsProds();
    return nullptr;
}

void frmMenu::cmdReadMenu_Click()
{
    Guarded(Module, "cmdReadMenu_Click", [this] {
        Read_Menu_Request request;
        request.Menu_Text = m_cboMenu->currentText();
        request.Menu_Index = m_cboMenu->currentIndex();
        if (!request.Menu_Text.isEmpty() && request.Menu_Index >= 0) {
            request.Entry_Text = m_cboMenu->itemData(request.Menu_Index, Menu_Date_Role).toString();
            if (!Menu_Sale_Point_Chosen(request.Menu_Index)) {
                Button();
                return;
            }
            request.Kod_Real = Selected_Sale_Point();
            // A stored menu read replaces the one being composed.
            if (!May_Leave_Menu())
                return;
        }
        const Read_Menu_Result result = Read_Menu(request);
        if (!result.Read_Menu_Names.isEmpty())
            m_Read_Menu_Names = result.Read_Menu_Names;
        if (result.Replaced) {
            m_Menu_Changed = false;
            Status_Line(No_Price_Text(Menu_No_Price_Names()));
            Generate_Tree_Menu();
            if (m_Menu_Tree->Node_Count() > 0)
                m_Menu_Tree->Select_Node(m_Menu_Tree->Node_By_Number(1));
            m_dtpDate->Set_Value(result.Date);
        }
        Button();
    });
}

bool frmMenu::Menu_Sale_Point_Chosen(int entry)
{
    const qlonglong code = m_cboMenu->itemData(entry, Menu_Sale_Point_Role).toLongLong();
    const QList<Sale_Point_Row> points = Read_Sale_Point_Rows();
    int position = 0;
    for (int n = 1; n <= points.size() && position == 0; ++n)
        if (points[n - 1].ID == code)
            position = n;
    if (position != 0 && position == m_cboReal->currentIndex() + 1)
        return true;
    const QString menu = QStringLiteral("Меню на ") + m_cboMenu->itemData(entry, Menu_Date_Role).toString();
    const QString point = m_cboMenu->itemData(entry, Menu_Sale_Point_Name_Role).toString();
    if (position == 0) {
        Msg_Box(menu + QStringLiteral(" составлено для точки реализации, которой нет в списке (") + point
                    + QStringLiteral(")\nЗагрузить его нельзя"),
                Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
        return false;
    }
    // The sale point is the menu's own while dishes of another one are being composed.
    if (Menu_Has_Dishes()) {
        Msg_Box(menu + QStringLiteral(" составлено для «") + point
                    + QStringLiteral("»\nПока в меню есть блюда, точку реализации сменить нельзя: очистите меню, "
                                     "чтобы загрузить это"),
                Msg_Buttons::OK, Msg_Icon::Information, Caption);
        return false;
    }
    m_cboReal->setCurrentIndex(position - 1);
    return true;
}
