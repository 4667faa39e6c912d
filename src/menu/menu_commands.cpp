/*
 * Turns the menu window's buttons, tree events and pop-up entries into operations on the shared
 * menu workspace. A handler gathers what the trees, the lists and the date hold, hands it to a
 * free function that does the work, and after a change rebuilds the menu tree from the workspace
 * and selects a node again by its key. m_Menu_Changed links the commands: adding, removing,
 * re-costing and price correction set it; a whole save, clearing and reading a stored menu reset
 * it; May_Leave_Menu asks about saving while it is set. Load_Menu_Menu has to fill the pop-up
 * before it can offer anything, since the constructor creates it empty.
 */
#include "menu/menu_commands.h"

#include "menu/menu_nutrition_view.h"

#include "controls/date_picker.h"
#include "controls/guard.h"
#include "controls/popup_menu.h"
#include "controls/progress_dialog.h"
#include "controls/tree_adapter.h"
#include "menu/costing_commands.h"
#include "menu/menu_add.h"
#include "menu/menu_export.h"
#include "widgets/menu_keys.h"
#include "menu/menu_navigation.h"
#include "menu/menu_recost.h"
#include "menu/menu_save.h"
#include "menu/menu_storage.h"
#include "menu/menu_tree_nodes.h"
#include "menu/menu_tree_view.h"
#include "menu/menu_workspace.h"
#include "menu/price_correction.h"
#include "requirement/requirement_command.h"
#include "widgets/recipe_browser.h"
#include "model/busy_pointer.h"
#include "model/messages.h"
#include "model/status_line.h"
#include "model/workspace.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "settings/helpers.h"
#include "model/shared_values.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Goes to Guarded with a procedure name, so the two together identify the handler that was
// running.
constexpr const char* Module = "frmMenu";

// The lines of a list in a box, the first ones when there are many.
QString Listed(const QStringList& lines)
{
    // With 18 lines the box gets the first 15 and then "... и ещё 3"; with exactly 15 or fewer,
    // mid returns the whole list and no tail is added.
    constexpr qsizetype Shown = 15;
    QString text = lines.mid(0, Shown).join(u'\n');
    if (lines.size() > Shown)
        text += QStringLiteral("\n... и ещё ") + QString::number(lines.size() - Shown);
    return text;
}

}

// The window becomes the QObject parent and so deletes this object. The navigation and tree
// pointers are kept and used without null checks: both must be set, and must live as long as
// commands can arrive.
clsMenu_Commands::clsMenu_Commands(const clsControls& controls, clsMenu_Navigation* navigation, clsMenu_Tree_View* tree)
    : QObject(controls.Window), m_Controls(controls), m_Navigation(navigation), m_Tree(tree)
{
    setObjectName(QStringLiteral("Menu_Commands"));
    m_Popup = new clsPopup_Menu(m_Tree->Tree()->Tree());
    m_Popup->setObjectName(QStringLiteral("cPMenu"));
    Connect_Handlers();
}

// Runs once, after m_Popup exists. A second run would double the connections, so that one click on
// the add button would add the dish twice. With `this` as the context object, the connections end
// when this object is destroyed.
void clsMenu_Commands::Connect_Handlers()
{
    connect(m_Controls.cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(m_Controls.cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(m_Controls.cmdReadMenu, &QPushButton::clicked, this, [this] { cmdReadMenu_Click(); });
    // A request from the recipe browser takes the same path as the button, with the same checks
    // and the same selected place in the menu tree.
    connect(m_Controls.Browser, &clsRecipe_Browser::Add_Requested, this, [this] { cmdAdd_Click(); });
    clsTree_Adapter* tree = m_Tree->Tree();
    connect(tree, &clsTree_Adapter::Double_Click, this, [this](QTreeWidgetItem*) { Price_Correction(); });
    // Qt reports the main Enter key and the keypad one under different codes, hence the two
    // comparisons. The handler leaves the bool& argument as it came.
    connect(tree, &clsTree_Adapter::Key_Down, this, [this](int key, Qt::KeyboardModifiers, bool&) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            Price_Correction();
    });
    connect(tree, &clsTree_Adapter::Context_Menu_Requested, this, [this](QPoint position) { Show_Popup(position); });
    connect(m_Popup, &clsPopup_Menu::Item_Chosen, this, [this](int number) { cPMenu_Click(number); });
}

// The pop-up menu.

void clsMenu_Commands::Load_Menu_Menu()
{
    // Emptying the menu first lets this be called again without doubling the entries.
    m_Popup->Clear_Items();
    const QString excel = QStringLiteral("&Excel");
    const QString in_excel = QStringLiteral("в Excel");
    const QString word = QStringLiteral("&Word");
    const QString in_word = QStringLiteral("в Word");
    const QString export_help = QStringLiteral("Экспорт меню");
    // cPMenu_Click tells most entries apart by position, so the order of these calls and the Item_
    // constants must agree: an entry inserted or moved here shifts the ones after it.
    m_Popup->Add_Item(QStringLiteral("&Сохранить"), QStringLiteral("Сохранить меню в базу"));
    m_Popup->Add_Item(QStringLiteral("Пересчитать по текущим &ценам"),
                      QStringLiteral("Пересчитать блюда меню по сегодняшним ценам и наценкам"));
    m_Popup->Add_Item(QStringLiteral("&Экспорт меню"), export_help);
    // The fourth argument places the entry under the one at that position; 0, as for the price
    // correction below, leaves it at the top level.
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
    // Added switched off; Show_Popup decides at each opening whether it can be used. Its text key,
    // not its position, is what cPMenu_Click looks for.
    m_Popup->Add_Item(QStringLiteral("Корректировка цены"), {}, {}, 0, false, QStringLiteral("CorPrice"));
    m_Popup->Add_Item(QStringLiteral("-"));
    m_Popup->Add_Item(QStringLiteral("Экспорт &требования"), QStringLiteral("Требование на продукты по порциям меню"));
    m_Popup->Add_Item(QStringLiteral("по &продуктам"), QStringLiteral("Продукты всего меню"), {}, Item_Requirement);
    m_Popup->Add_Item(QStringLiteral("по &вариантам меню"), QStringLiteral("Продукты каждого варианта меню"), {},
                      Item_Requirement);
    m_Popup->Add_Item(QStringLiteral("Экспорт меню для са&йта"),
                      QStringLiteral("Файл меню дня для сайта школы (ГГГГ-ММ-ДД-sm.xlsx)"), {}, 0, true,
                      QStringLiteral("SiteMenu"));
    m_Popup->Apply_Look_Settings(Menu_Caption);
}

void clsMenu_Commands::Show_Popup(const QPoint& tree_point)
{
    Guarded(Module, "trvMenu_MouseUp", [&] {
        // The price correction works on a dish, so the entry follows the selection at the moment
        // the menu opens and must be set before Show_At.
        m_Popup->Enable_Item(Item_CorPrice, isBl(m_Tree->Selected_Key()));
        m_Popup->Show_At(tree_point);
    });
}

void clsMenu_Commands::cPMenu_Click(int position)
{
    Guarded(Module, "cPMenu_Click", [&] {
        switch (position) {
        case Item_Save:
            Save_Command();
            break;
        case Item_Recost:
            Recost_Command();
            break;
        // The braces are required: without them the later case labels would jump past initialised
        // variables. They also end the progress dialog as soon as the export returns or throws.
        case Item_Export_Menu_Excel: {
            clsProgress_Dialog progress(m_Controls.Window);
            clsMenu_Heading heading{m_Controls.dtpDate->Value(), m_Controls.cboReal->currentText(), {}};
            // The nutrition the menu tree shows, in the sheets' columns.
            if (m_Tree->Nutrition())
                for (const auto& [slot, figures] : Menu_Slot_Nutrition(m_Tree->Nutrition()->Last()))
                    heading.Nutrition[slot] = figures;
            Export_Menu([this] { m_Navigation->Button(); }, progress, heading);
            break;
        }
        case Item_Clear:
            Clear_Menu(true);
            break;
        case Item_Export_Calc_Excel: {
            clsProgress_Dialog progress(m_Controls.Window);
            // The nutrition goes as a pointer to the view's own last result, not a copy; null
            // tells the calculation that there is no nutrition view.
            Calc_Prev(m_Tree->Selected_Key(), m_Controls.dtpDate->Value(), progress,
                      m_Tree->Nutrition() ? &m_Tree->Nutrition()->Last() : nullptr);
            break;
        }
        case Item_Export_All_Calc_Excel:
            Export_All_Calc();
            break;
        case Item_Requirement_Products:
        case Item_Requirement_Variants:
            Export_Requirement(position == Item_Requirement_Variants);
            break;
        default:
            // Entries recognised by key end up here. The range test comes first so that Item_Key
            // is not asked about position 0 or one past the last entry; a position that matches
            // neither key does nothing.
            if (position >= 1 && position <= m_Popup->Item_Count() && m_Popup->Item_Key(position) == QLatin1String("CorPrice"))
                Price_Correction();
            else if (position >= 1 && position <= m_Popup->Item_Count()
                     && m_Popup->Item_Key(position) == QLatin1String("SiteMenu"))
                Site_Menu_Command();
            break;
        }
    });
}

void clsMenu_Commands::Site_Menu_Command()
{
    // Without dishes or a nutrition view the command ends silently, before the sale point is asked
    // for, as that question can show a message.
    if (!Menu_Has_Dishes() || !m_Tree->Nutrition())
        return;
    const qlonglong sale_point = m_Navigation->Selected_Sale_Point();
    if (sale_point < 0)
        return;
    m_Tree->Nutrition()->Export_Site_Menu(m_Controls.dtpDate->Value(), sale_point, m_Controls.cboReal->currentText());
}

void clsMenu_Commands::Export_All_Calc()
{
    QStringList keys;
    const clsTree_Adapter* tree = m_Tree->Tree();
    const int count = tree->Node_Count();
    // Node numbers run from 1 to count inclusive. The keys of variants and other non-dish nodes go
    // into the list too, so picking out the dishes is left to Calc_Prev_All.
    for (int n = 1; n <= count; ++n)
        keys << clsTree_Adapter::Node_Key(tree->Node_By_Number(n));
    clsProgress_Dialog progress(m_Controls.Window);
    Calc_Prev_All(keys, m_Controls.dtpDate->Value(), progress, m_Tree->Nutrition() ? &m_Tree->Nutrition()->Last() : nullptr);
}

void clsMenu_Commands::Export_Requirement(bool by_variant)
{
    const QDate date = m_Controls.dtpDate->Value();
    // The menu covers a single day, so the period starts and ends on the same date.
    Export_Requirement_Lines(Workspace_Requirement_Lines(), by_variant, m_Controls.cboReal->currentText(),
                             Requirement_Period(date, date));
    m_Navigation->Button();
}

// Saving, re-costing, the price correction and clearing.

bool clsMenu_Commands::Save_Command()
{
    // The sale point is asked for only when there is something to store; a menu is never
    // stored under no sale point (the list empty or its entry gone): it could not be read back
    // as any sale point's menu. The message has been shown then.
    const bool any_dish = Menu_Has_Dishes();
    const qlonglong kod_real = any_dish ? m_Navigation->Selected_Sale_Point() : -1;
    bool whole = false;
    // Three cases: with no dishes Save_Menu still runs, with -1 as the sale point; with dishes and
    // a sale point it stores them; with dishes but no sale point it is skipped and the result is
    // false.
    if (!any_dish || kod_real >= 0) {
        const Menu_Save_Result saved = Save_Menu(m_Controls.dtpDate->Value(), kod_real);
        // A save that stored no variant does not count as whole, so the changed mark stays and
        // May_Leave_Menu does not let the window go on the strength of it.
        whole = saved.Whole && saved.Variants > 0;
        if (whole) {
            m_Menu_Changed = false;
            // The new prices are the stored ones now.
            if (Forget_Old_Prices())
                m_Tree->Generate_Keeping_Selection();
        }
    }
    m_Navigation->Button();
    return whole;
}

void clsMenu_Commands::Recost_Command()
{
    if (!Menu_Has_Dishes())
        return;
    const qlonglong kod_real = m_Navigation->Selected_Sale_Point();
    // Without the sale point its markups are unknown: the message has been shown.
    if (kod_real < 0)
        return;
    clsRecost_Result result;
    {
        // The inner block ends the busy pointer before the message box below can open; the result
        // is declared outside the block to outlive it.
        const clsBusy_Pointer busy;
        result = Recost_Menu(kod_real, m_Controls.dtpDate->Value().month());
    }
    // One re-costed dish is enough to mark the menu, even when result.Changed is 0 and the totals
    // are equal.
    if (result.Dishes > 0)
        m_Menu_Changed = true;
    m_Tree->Generate_Keeping_Selection();

    const double change = result.New_Total - result.Old_Total;
    // Compares the printed texts, so a rise too small to show gets no plus. From 100 to 110 the
    // change of 10 gets "+"; from 110 to 100 the sign stays empty, because -10 brings its own
    // minus.
    const QString sign = Price_Text(change) == Price_Text(0) ? QString() : change > 0 ? QStringLiteral("+") : QString();
    Status_Line(QStringLiteral("По текущим ценам пересчитано ")
                + Count_Text(result.Dishes, QStringLiteral("блюдо"), QStringLiteral("блюда"), QStringLiteral("блюд"))
                + QStringLiteral(", цена изменилась у ") + QString::number(result.Changed) + QStringLiteral(": итого ")
                + Price_Text(result.Old_Total) + QStringLiteral(" → ") + Price_Text(result.New_Total) + QStringLiteral(" (")
                + sign + Price_Text(change) + u')');

    // A list becomes a part only when it has names, and the box opens only when there is a part.
    // Listed shortens the two separately, so a long first list cannot crowd out the second.
    QStringList parts;
    if (!result.Not_Recosted.isEmpty())
        parts << QStringLiteral("Не пересчитаны, их рецептур нет в базах (цены прежние):\n") + Listed(result.Not_Recosted);
    if (!result.No_Price.isEmpty())
        parts << QStringLiteral("Нет цены у продуктов:\n") + Listed(result.No_Price);
    if (!parts.isEmpty())
        Msg_Box(parts.join(QStringLiteral("\n\n")), Msg_Buttons::OK, Msg_Icon::Exclamation,
                QStringLiteral("Пересчет по текущим ценам"));
}

// True means the caller may replace or close the menu. "No" gives true and leaves the mark set;
// Cancel, or any answer other than Yes and No, keeps the user where they are.
bool clsMenu_Commands::May_Leave_Menu()
{
    if (!m_Menu_Changed || !Menu_Has_Dishes())
        return true;
    switch (Msg_Box(QStringLiteral("Сохранить меню?"), Msg_Buttons::Yes_No_Cancel, Msg_Icon::Question, Menu_Caption)) {
    case Msg_Answer::Yes: {
        // A save that fails, or that the user leaves undone, has said so: the window stays, with
        // the menu in it.
        bool saved = false;
        // `saved` starts as false, so a save cut short inside Guarded counts as not saved.
        Guarded(Module, "Save_Menu", [&] { saved = Save_Command(); });
        return saved;
    }
    case Msg_Answer::No:
        return true;
    default:
        return false;
    }
}

void clsMenu_Commands::Price_Correction()
{
    Guarded(Module, "CorPrice", [this] {
        // CorPrice returns the key of the node to select afterwards, or nothing when there is no
        // change to show; then the tree and the changed mark stay as they are.
        const std::optional<QString> reselect = CorPrice(m_Tree->Selected_Key());
        if (!reselect)
            return;
        m_Menu_Changed = true;
        m_Tree->Generate_Tree_Menu();
        // The node is looked up by key after the rebuild, as a node pointer taken earlier would
        // belong to the old tree.
        m_Tree->Show_Menu_Node(m_Tree->Tree()->Node_By_Key(*reselect));
    });
}

void clsMenu_Commands::Clear_Menu(bool ask)
{
    // With `ask` false the && stops before the message box and the menu is cleared without a
    // question.
    if (ask
        && Msg_Box(QStringLiteral("Активное меню удалится,\nпродолжить?"), Msg_Buttons::Yes_No, Msg_Icon::Information,
                   QStringLiteral("Разработка меню"))
               != Msg_Answer::Yes)
        return;
    // The workspace is reset before the tree is generated, because the tree is drawn from it; the
    // first node can be selected only after that.
    Reset_Menu_Workspace(Menu_Names);
    m_Read_Menu_Names = QStringList{QString()};
    m_Menu_Changed = false;
    m_Tree->Generate_Tree_Menu();
    m_Tree->Select_First();
    m_Navigation->Button();
}

// Adding, removing and reading.

void clsMenu_Commands::cmdAdd_Click()
{
    Guarded(Module, "cmdAdd_Click", [this] {
        clsAdd_Command command;
        // May be null when nothing is selected. The keys are still requested and are expected to
        // be empty then, which Add_Dish_Command answers with its message about the insertion
        // place.
        QTreeWidgetItem* target = m_Tree->Tree()->Selected_Node();
        command.Menu_Key = clsTree_Adapter::Node_Key(target);
        QTreeWidgetItem* target_parent = clsTree_Adapter::Node_Parent(target);
        command.Menu_Parent_Key = clsTree_Adapter::Node_Key(target_parent);
        command.Menu_Grandparent_Key = clsTree_Adapter::Node_Key(clsTree_Adapter::Node_Parent(target_parent));
        // The browser turns a selected product into its dish only once there is a place to add to.
        if (target) {
            if (const auto picked = m_Controls.Browser->Selected_Dish()) {
                command.Browser_Key = clsTree_Adapter::Node_Key(picked->Node);
                command.Browser_Text = picked->Node_Text;
                command.Browser_Parent_Text = picked->Base_Name;
            } else {
                // No dish could be picked, so the selected node is passed as it is:
                // Add_Dish_Command can then refuse a node that is no dish, or an empty key when
                // nothing is selected.
                QTreeWidgetItem* node = m_Controls.Browser->Tree()->Selected_Node();
                command.Browser_Key = clsTree_Adapter::Node_Key(node);
                command.Browser_Text = clsTree_Adapter::Node_Text(node);
                command.Browser_Parent_Text = clsTree_Adapter::Node_Text(clsTree_Adapter::Node_Parent(node));
            }
        }
        command.Out_Text = m_Controls.txtOut->text();
        command.Sale_Point = [this] { return m_Navigation->Selected_Sale_Point(); };
        // Seasonal products take the retention of the menu's month, not of the computer's clock.
        command.Month = m_Controls.dtpDate->Value().month();

        // Kept as text because the rebuild below replaces the node that `target` points to.
        const QString target_key = command.Menu_Key;
        bool added = false;
        const Add_Result result = Add_Dish_Command(command, &added);
        // Tried does not say whether the dish went in, so the separate flag decides about the
        // changed mark and the warning on products without a price.
        if (added) {
            m_Menu_Changed = true;
            // The dish added holds the last slot.
            Status_Line(No_Price_Text(No_Price_Names(*Menu_Dishes(Menu_Dishes.Upper()))));
        }
        switch (result) {
        case Add_Result::Refused:
            m_Navigation->Button();
            break;
        case Add_Result::Stopped:
            break;
        case Add_Result::Tried:
            m_Tree->Generate_Tree_Menu();
            // Without a dish in the last slot (nothing could be added to an empty menu) the
            // place the user chose stays selected.
            m_Tree->Show_Menu_Node(m_Tree->Last_Added_Node() ? m_Tree->Last_Added_Node()
                                                             : m_Tree->Tree()->Node_By_Key(target_key));
            // The lines in the menu were priced with this sale point's markup; choosing another
            // one now would mix two markups in one menu.
            m_Controls.cboReal->setEnabled(false);
            break;
        }
    });
}

void clsMenu_Commands::cmdDel_Click()
{
    Guarded(Module, "cmdDel_Click", [this] {
        clsTree_Adapter* tree = m_Tree->Tree();
        QTreeWidgetItem* node = tree->Selected_Node();
        const QString key = clsTree_Adapter::Node_Key(node);
        int variant = 0;
        QTreeWidgetItem* variant_node = nullptr;
        // For a node that is not a dish the variant stays 0 and variant_node null, and
        // Remove_Dish_Command is left to deal with that.
        if (isBl(key)) {
            // A dish lies two levels below its variant, with one node between them. The variant's
            // number is read from the node's text, not from its key.
            variant_node = clsTree_Adapter::Node_Parent(clsTree_Adapter::Node_Parent(node));
            variant = GetIDMenuGromName(clsTree_Adapter::Node_Text(variant_node));
        }
        // The dish shown below the removed one in its variant; its slot may move down by one.
        const std::shared_ptr<clsProds> next = m_Tree->Next_Dish_Header(node);
        const QString variant_key = clsTree_Adapter::Node_Key(variant_node);
        if (Remove_Dish_Command(key, variant)) {
            m_Menu_Changed = true;
            m_Tree->Generate_Tree_Menu();
            // The key is "blu", the variant's four characters and the four-digit slot: with 0002
            // in the variant's key and ID 7 it is blu00020007.
            QTreeWidgetItem* select =
                next ? tree->Node_By_Key(QStringLiteral("blu") + variant_key.mid(3, 4) + Code4(next->ID.trimmed().toInt()))
                     : nullptr;
            // Reached when the removed dish was the last of its variant or the next one has no
            // node under the new key: the variant itself is selected.
            if (!select)
                select = tree->Node_By_Key(variant_key);
            m_Tree->Show_Menu_Node(select);
        }
        m_Navigation->Button();
    });
}

void clsMenu_Commands::cmdReadMenu_Click()
{
    Guarded(Module, "cmdReadMenu_Click", [this] {
        Read_Menu_Request request;
        request.Menu_Text = m_Controls.cboMenu->currentText();
        request.Menu_Index = m_Controls.cboMenu->currentIndex();
        // An editable list can hold typed text with index -1, so both are tested. Without a chosen
        // entry the remaining fields keep their defaults and Read_Menu gets the request as it is.
        if (!request.Menu_Text.isEmpty() && request.Menu_Index >= 0) {
            request.Entry_Text = m_Navigation->Menu_Entry_Date(request.Menu_Index);
            // The sale point is settled before the question about saving, so the user is not asked
            // to save for a reading that cannot go ahead.
            if (!m_Navigation->Menu_Sale_Point_Chosen(request.Menu_Index)) {
                m_Navigation->Button();
                return;
            }
            request.Kod_Real = m_Navigation->Selected_Sale_Point();
            // A stored menu read replaces the one being composed.
            if (!May_Leave_Menu())
                return;
        }
        const Read_Menu_Result result = Read_Menu(request);
        // An empty list means there are no new names to take over; the previous ones stay.
        if (!result.Read_Menu_Names.isEmpty())
            m_Read_Menu_Names = result.Read_Menu_Names;
        // When nothing was replaced, the composed menu, its changed mark and the date remain
        // untouched.
        if (result.Replaced) {
            m_Menu_Changed = false;
            Status_Line(No_Price_Text(Menu_No_Price_Names()));
            m_Tree->Generate_Tree_Menu();
            m_Tree->Select_First();
            // Later saves, re-costings and exports take their date from this control, so it has to
            // follow the menu just read.
            m_Controls.dtpDate->Set_Value(result.Date);
        }
        m_Navigation->Button();
    });
}
