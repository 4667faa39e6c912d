/*
 * Fills the sale-point and stored-menu lists of the menu window and decides whether a stored menu
 * may be opened for the sale point it was made for. Sale points are read from the store on each
 * use, and a row's place there, counted from 1, is taken to match its place in the box, counted
 * from 0. Both box-filling paths therefore keep the stored order. Dishes in the workspace pin the
 * sale point: the box is disabled and a menu of another point is refused.
 */
#include "menu/menu_navigation.h"

#include "controls/date_picker.h"
#include "controls/guard.h"
#include "data/sale_points_store.h"
#include "menu/menu_storage.h"
#include "menu/menu_tree_view.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "model/shared_values.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QScrollBar>

namespace {

constexpr const char* Module = "frmMenu";

// What an entry of the date list holds besides its text.
constexpr int Menu_Date_Role = Qt::UserRole;
// The code decides whether a menu fits the chosen sale point; the name is kept beside it because a
// deleted point can no longer be looked up for the message.
constexpr int Menu_Sale_Point_Role = Qt::UserRole + 1;
constexpr int Menu_Sale_Point_Name_Role = Qt::UserRole + 2;

}

// The sale-point box is the QObject parent, so this object is destroyed with it and its
// connections end then.
clsMenu_Navigation::clsMenu_Navigation(clsDate_Picker* dtpDate, QComboBox* cboReal, QComboBox* cboMenu,
                                       clsMenu_Tree_View* tree)
    : QObject(cboReal), m_dtpDate(dtpDate), m_cboReal(cboReal), m_cboMenu(cboMenu), m_Tree(tree)
{
    setObjectName(QStringLiteral("Menu_Navigation"));
    // An editable box leaves the cursor at the end of a newly chosen text, which would scroll the
    // date out of a narrow field.
    connect(m_cboMenu, &QComboBox::currentIndexChanged, this, [this] { Show_Date_From_Its_Start(); });
    connect(&clsList_Changes::Instance(), &clsList_Changes::Sale_Points_Changed, this,
            [this] { Guarded(Module, "ShowSel", [this] { Refill_Sale_Points(); }); });
}

// Entries are appended without clearing the list, so a second call on the same box would repeat
// them.
void clsMenu_Navigation::Fill_Menu_Dates()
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
        // The new entry is the last one, so its index is the count less one; the data under the
        // three roles spares later readers from parsing the shown text.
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

void clsMenu_Navigation::Show_Date_From_Its_Start()
{
    // A box that is not editable has no line edit, and then there is nothing to scroll.
    if (QLineEdit* edit = m_cboMenu->lineEdit())
        edit->setCursorPosition(0);
}

void clsMenu_Navigation::Button()
{
    // The dishes of every variant are priced for the chosen sale point.
    m_cboReal->setEnabled(!m_Tree->Any_Dish_Node());
}

// With no sale points the box stays empty at index -1, which Selected_Sale_Point later turns into
// position 0 and a refusal.
void clsMenu_Navigation::ShowSel(QComboBox* list)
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

void clsMenu_Navigation::Refill_Sale_Points()
{
    // The code is remembered rather than the index, because rows may have moved, appeared or gone
    // since the last filling.
    const QVariant chosen = m_cboReal->currentData();
    m_cboReal->clear();
    for (const Sale_Point_Row& point : Read_Sale_Point_Rows())
        m_cboReal->addItem(point.Name, point.ID);
    // The chosen one deleted while the menu holds dishes priced for it, none is chosen.
    const int again = m_cboReal->findData(chosen);
    // The disabled state set by Button() is the sign that dishes depend on the point. If the old
    // code is gone, an enabled box falls back to index 0, while a disabled one is set to -1; this
    // must be explicit, since adding items to an empty box can select the first by itself.
    m_cboReal->setCurrentIndex(again >= 0 || !m_cboReal->isEnabled() ? again : 0);
}

qlonglong clsMenu_Navigation::ShowKodReal(int position)
{
    const QList<Sale_Point_Row> points = Read_Sale_Point_Rows();
    // Position 0 stands for an empty selection and is refused like one past the end.
    if (position < 1 || position > points.size()) {
        Msg_Box(QStringLiteral("Ошибка, точка реализации отсутствует в списке"), Msg_Buttons::OK, Msg_Icon::None,
                App_Title);
        return -1;
    }
    return points[position - 1].ID;
}

qlonglong clsMenu_Navigation::Selected_Sale_Point() const { return ShowKodReal(m_cboReal->currentIndex() + 1); }

QString clsMenu_Navigation::Menu_Entry_Date(int entry) const
{
    return m_cboMenu->itemData(entry, Menu_Date_Role).toString();
}

bool clsMenu_Navigation::Menu_Sale_Point_Chosen(int entry)
{
    const qlonglong code = m_cboMenu->itemData(entry, Menu_Sale_Point_Role).toLongLong();
    const QList<Sale_Point_Row> points = Read_Sale_Point_Rows();
    int position = 0;
    // The search ends at the first match: a code in the third row gives position 3, which is box
    // index 2. Position 0 means the code was not found.
    for (int n = 1; n <= points.size() && position == 0; ++n)
        if (points[n - 1].ID == code)
            position = n;
    // The test for 0 matters: with nothing selected the index is -1, so a missing sale point would
    // otherwise compare equal and pass.
    if (position != 0 && position == m_cboReal->currentIndex() + 1)
        return true;
    const QString menu = QStringLiteral("Меню на ") + Menu_Entry_Date(entry);
    const QString point = m_cboMenu->itemData(entry, Menu_Sale_Point_Name_Role).toString();
    if (position == 0) {
        Msg_Box(menu + QStringLiteral(" составлено для точки реализации, которой нет в списке (") + point
                    + QStringLiteral(")\nЗагрузить его нельзя"),
                Msg_Buttons::OK, Msg_Icon::Exclamation, Menu_Caption);
        return false;
    }
    // The sale point is the menu's own while dishes of another one are being composed.
    if (Menu_Has_Dishes()) {
        Msg_Box(menu + QStringLiteral(" составлено для «") + point
                    + QStringLiteral("»\nПока в меню есть блюда, точку реализации сменить нельзя: очистите меню, "
                                     "чтобы загрузить это"),
                Msg_Buttons::OK, Msg_Icon::Information, Menu_Caption);
        return false;
    }
    m_cboReal->setCurrentIndex(position - 1);
    return true;
}
