#include "menu/frm_menu.h"

#include "controls/control_makers.h"
#include "controls/date_picker.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "controls/twips.h"
#include "menu/menu_commands.h"
#include "menu/menu_navigation.h"
#include "menu/menu_portions.h"
#include "menu/menu_nutrition_view.h"
#include "menu/menu_tree_view.h"
#include "widgets/recipe_browser.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

const QString frmMenu::Caption = Menu_Caption;

namespace {

constexpr const char* Module = "frmMenu";

// The smallest width and height of each tree, in twips: a few rows of names, and room beside
// the tree for the ">" and "<" buttons.
constexpr int Smallest_Tree = 1500;

// The row under the menu tree for the portions field, and the field's width, in twips; a total
// narrower than the least width is not shown.
constexpr int Portions_Row = 330;
constexpr int Portions_Width = 700;
constexpr int Least_Totals_Width = 300;

// Twips as whole pixels rounded down, in twips again; a negative size stays negative.
int Whole_Pixels_Down(int twips)
{
    // At 96 dpi a pixel is 15 twips, so 1510 twips are 100.67 pixels, cut to 100, which is 1500
    // twips. A plain cast to int would turn -10 twips into 0 pixels; floor gives -1.
    return Pixels_To_Twips(int(std::floor(twips * Screen_Dpi() / Twips_Per_Inch)));
}

}

frmMenu::frmMenu(QWidget* parent) : clsChild_Window(Caption, Module, {11100, 7695}, parent)
{
    Build_Controls();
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
    m_lblNutrition = Make_Label(c, "lblNutrition", QString());
    m_lblOut = Make_Label(c, "lblOut", QStringLiteral("Пересчет на в&ыход"));
    m_txtOut = Make_Text(c, "txtOut",
                         QStringLiteral("на какой выход пересчитать рецептуру (если не заполняется или 0, то выход не "
                                        "пересчитывается; выход частями, например 150/50, складывается)"));

    m_lblPortions = Make_Label(c, "lblPortions", QStringLiteral("&Порций"));
    m_txtPortions = new clsNumber_Edit(Number_Kind::Count, QStringLiteral("Порций"), c);
    m_txtPortions->setObjectName(QStringLiteral("txtPortions"));
    m_txtPortions->setToolTip(QStringLiteral("сколько порций выбранного блюда готовится на день меню"));
    m_lblVariantTotals = new clsElided_Label(c);
    m_lblVariantTotals->setObjectName(QStringLiteral("lblVariantTotals"));
    m_lblDayTotals = new clsElided_Label(c);
    m_lblDayTotals->setObjectName(QStringLiteral("lblDayTotals"));

    m_lblDate->setBuddy(m_dtpDate);
    m_lblPortions->setBuddy(m_txtPortions);
    m_lblReal->setBuddy(m_cboReal);
    m_lblBl->setBuddy(m_trvBl);
    m_lblMenu->setBuddy(m_trvMenu);
    m_lblOut->setBuddy(m_txtOut);

    Place_Controls();
    Make_Parts();
    Collect_Access_Keys();
}

void frmMenu::Place_Controls()
{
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
    Place(m_lblNutrition, 5640, 6720, 3015, 255);
    Place(m_lblOut, 120, 7200);
    Place(m_txtOut, 1680, 7200, 1335, 285);
    Place(m_lblPortions, 5640, 6360);
    Place(m_txtPortions, 6480, 6340, Portions_Width, 285);
    Place(m_lblVariantTotals, 7300, 6360, 1355, 255);
    Place(m_lblDayTotals, 6800, 600, 1855, 255);
    for (QLabel* label : {m_lblDate, m_lblReal, m_lblOut, m_lblPortions})
        label->adjustSize();

    // Tab order follows the design's order of the controls.
    QWidget* order[] = {m_dtpDate, m_cboReal, m_cboMenu, m_cmdReadMenu, m_trvBl, m_cmdAdd, m_cmdDel, m_trvMenu, m_txtPortions, m_txtOut};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void frmMenu::Make_Parts()
{
    m_Browser = new clsRecipe_Browser(m_trvBl, m_LblBuff);
    m_Browser->setObjectName(QStringLiteral("Browser"));
    m_Browser->Set_Output_Box(m_txtOut);
    m_Tree = new clsMenu_Tree_View(m_trvMenu);
    m_Tree->Set_Nutrition(new clsMenu_Nutrition_View(m_trvMenu, m_lblNutrition, m_cboReal));
    m_Navigation = new clsMenu_Navigation(m_dtpDate, m_cboReal, m_cboMenu, m_Tree);
    m_Commands = new clsMenu_Commands(
        {this, m_Browser, m_txtOut, m_dtpDate, m_cboReal, m_cmdAdd, m_cmdDel, m_cmdReadMenu, m_cboMenu}, m_Navigation, m_Tree);
    m_Portions = new clsMenu_Portions(m_Tree, m_txtPortions, m_lblVariantTotals, m_lblDayTotals,
                                      [this] { m_Commands->Mark_Changed(); });
}

void frmMenu::Form_Load()
{
    m_cboMenu->clear();

    const int variant_count = int(Menu_Names.size());
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(variant_count);
    Menu_Variants.assign(std::size_t(variant_count), Menu_Variant_Row{});

    m_Commands->Load_Menu_Menu();

    // Each read of the bases on its own: one that fails (a damaged table, a base another program
    // keeps locked) costs its message, and the rest of the window still fills.
    Guarded(Module, "Load_Menu_Dates", [this] { m_Navigation->Fill_Menu_Dates(); });

    for (int j = 1; j <= variant_count; ++j)
        Menu_Variants[std::size_t(j - 1)] = {Menu_Names[j - 1], QString::number(j)};

    Guarded(Module, "ShowSel", [this] { clsMenu_Navigation::ShowSel(m_cboReal); });
    Guarded(Module, "Prepare_Tree_Bl", [this] { m_Browser->Prepare_Tree_Bl(); });
    m_Commands->Clear_Menu(false);
    m_Tree->Prepare_Tree_Menu();
    m_Tree->Forget_Expand_States();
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
    const int height =
        T(m_trvBl) + Smallest_Tree + Portions_Row + 100 + H(m_LblBuff) + 40 + 20 + H(m_lblOut) + 700;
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
    // The trees leave a row under them for the selected dish's portions.
    Set_Height(m_trvBl, T(m_txtOut) - T(m_trvBl) - 100 - H(m_LblBuff) - 40 - Portions_Row);
    Set_Height(m_trvMenu, H(m_trvBl));
    Set_Top(m_trvMenu, T(m_trvBl));
    // Whole pixels down: rounded to the nearest, the two trees and the gaps between them could
    // come a pixel wider than the window.
    Set_Width(m_trvBl, Whole_Pixels_Down((Width - 2 * L(m_trvBl) - W(m_cmdAdd) - 180) / 2));
    Set_Left(m_trvMenu, L(m_trvBl) + W(m_trvBl) + 50 + W(m_cmdAdd) + 50);
    Set_Width(m_trvMenu, W(m_trvBl));
    Set_Left(m_lblMenu, L(m_trvMenu));
    // The day's nutrition under the menu tree, as the browser's note is under its tree.
    Set_Left(m_lblNutrition, L(m_trvMenu));
    Set_Top(m_lblNutrition, T(m_LblBuff));
    Set_Width(m_lblNutrition, W(m_trvMenu));
    Set_Left(m_cmdAdd, L(m_trvBl) + W(m_trvBl) + 50);
    Set_Left(m_cmdDel, L(m_trvBl) + W(m_trvBl) + 50);
    Set_Top(m_cmdAdd, T(m_trvBl) + 300);
    Set_Top(m_cmdDel, T(m_cmdAdd) + H(m_cmdAdd) + 50);
    // Under the menu tree the selected dish's portions and its variant's totals; the day's
    // totals beside the tree's caption. Each total is as wide as the tree leaves it, and hidden
    // where that is too little for any text.
    Set_Left(m_lblPortions, L(m_trvMenu));
    Set_Top(m_lblPortions, T(m_trvMenu) + H(m_trvMenu) + 80);
    Set_Left(m_txtPortions, L(m_lblPortions) + W(m_lblPortions) + 50);
    Set_Top(m_txtPortions, T(m_lblPortions) - 20);
    Set_Left(m_lblVariantTotals, L(m_txtPortions) + W(m_txtPortions) + 100);
    Set_Top(m_lblVariantTotals, T(m_lblPortions));
    Set_Left(m_lblDayTotals, L(m_lblMenu) + W(m_lblMenu) + 50);
    Set_Top(m_lblDayTotals, T(m_lblMenu));
    for (clsElided_Label* totals : {m_lblVariantTotals, m_lblDayTotals}) {
        const int width = Whole_Pixels_Down(L(m_trvMenu) + W(m_trvMenu) - L(totals));
        totals->setVisible(width >= Least_Totals_Width);
        if (width >= Least_Totals_Width)
            Set_Width(totals, width);
    }
}

void frmMenu::closeEvent(QCloseEvent* event)
{
    if (!m_Commands->May_Leave_Menu()) {
        event->ignore();
        return;
    }
    clsChild_Window::closeEvent(event);
}
