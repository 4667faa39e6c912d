/*
 * Builds a numbered pop-up menu on QMenu and reports the choice by number. Add_Item gets the
 * target menu from Menu_Of, creates the action there and appends a record to m_Items; the record's
 * index plus one is the item's number, on which the lookups, Choose and the signal connections
 * rest. Records leave the list only all together, in Clear_Items, so a number holds until then.
 * The look is kept as flags, turned into one style sheet and given to the top menu and the
 * submenus alike.
 */
#include "controls/popup_menu.h"

#include "model/error.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// Accepts "True" in any letter case or a nonzero whole number, with spaces around it ignored: "
// true " and "-1" give true, while "0", "yes" and an empty text give false.
bool Setting_Flag(const QString& section, const QString& key)
{
    const QString text = Reg_Get_Section(section, key, QStringLiteral("False")).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool numeric = false;
    const int number = text.toInt(&numeric);
    return numeric && number != 0;
}

}

clsPopup_Menu::clsPopup_Menu(QWidget* owner) : QObject(owner), m_Owner(owner), m_Menu(new QMenu(owner))
{
    m_Menu->setObjectName(QStringLiteral("popup"));
    m_Menu->setToolTipsVisible(true);
}

clsPopup_Menu::~clsPopup_Menu() = default;

void clsPopup_Menu::Clear_Items()
{
    m_Menu->clear();
    // Clearing the top menu does not delete the submenus, whose parent is the owner widget. Nested
    // ones have that same parent, not each other, so each is deleted once here; items without one
    // hold null.
    for (const Item& item : std::as_const(m_Items))
        delete item.Sub_Menu;
    m_Items.clear();
}

QMenu* clsPopup_Menu::Menu_Of(int parent)
{
    if (parent == 0)
        return m_Menu;
    // Checked before anything is created, so a bad parent leaves the menu as it was. A separator
    // cannot open a submenu.
    if (parent < 0 || parent > m_Items.size() || m_Items[parent - 1].Separator)
        throw clsError(Err::Subscript_Out_Of_Range, QStringLiteral("Индекс выходит за пределы допустимого диапазона"));
    Item& item = m_Items[parent - 1];
    if (!item.Sub_Menu) {
        item.Sub_Menu = new QMenu(m_Owner);
        item.Sub_Menu->setToolTipsVisible(true);
        // The submenu is not a child of m_Menu and does not inherit its style sheet, so the
        // current one is copied here; later changes arrive through Apply_Style.
        item.Sub_Menu->setStyleSheet(m_Menu->styleSheet());
        item.Action->setMenu(item.Sub_Menu);
    }
    return item.Sub_Menu;
}

int clsPopup_Menu::Add_Item(const QString& caption, const QString& help_text, const QVariant& item_data, int parent,
                            bool enabled, const QString& key)
{
    QMenu* menu = Menu_Of(parent);
    Item item;
    item.Caption = caption;
    item.Help_Text = help_text;
    item.Data = item_data;
    item.Key = key;
    item.Parent = parent;
    item.Separator = caption == QLatin1String("-");
    item.Action = item.Separator ? menu->addSeparator() : menu->addAction(caption);
    if (!help_text.isEmpty()) {
        item.Action->setToolTip(help_text);
        item.Action->setStatusTip(help_text);
    }
    item.Action->setEnabled(enabled);
    m_Items.append(item);
    // The number is the list size after the append, so the third item added gets 3. The handler
    // below captures it by value, which is why single items must not be taken out of m_Items.
    const int number = int(m_Items.size());
    if (!item.Separator)
        connect(item.Action, &QAction::triggered, this, [this, number] { emit Item_Chosen(number); });
    return number;
}

// The item properties go through this one range check, which also turns the 1-based number into a
// list index.
const clsPopup_Menu::Item& clsPopup_Menu::At(int number) const
{
    if (number < 1 || number > m_Items.size())
        throw clsError(Err::Subscript_Out_Of_Range, QStringLiteral("Индекс выходит за пределы допустимого диапазона"));
    return m_Items[number - 1];
}

QString clsPopup_Menu::Item_Caption(int number) const { return At(number).Caption; }
QString clsPopup_Menu::Item_Help_Text(int number) const { return At(number).Help_Text; }
QVariant clsPopup_Menu::Item_Data(int number) const { return At(number).Data; }
int clsPopup_Menu::Item_Parent(int number) const { return At(number).Parent; }
QString clsPopup_Menu::Item_Key(int number) const { return At(number).Key; }
bool clsPopup_Menu::Item_Enabled(int number) const { return At(number).Action->isEnabled(); }
bool clsPopup_Menu::Is_Separator(int number) const { return At(number).Separator; }
QAction* clsPopup_Menu::Item_Action(int number) const { return At(number).Action; }

// At returns a const record, but the action it points to can still be changed. The enabled state
// lives only in the action, so Item_Enabled reads it from there.
void clsPopup_Menu::Enable_Item(int number, bool enabled) { At(number).Action->setEnabled(enabled); }

void clsPopup_Menu::Set_Look(bool flat, bool gradient_highlight, bool button_highlight, int header_style)
{
    m_Flat = flat;
    m_Gradient = gradient_highlight;
    m_Button_Highlight = button_highlight;
    m_Header_Style = header_style;
    Apply_Style();
}

void clsPopup_Menu::Apply_Look_Settings(const QString& section)
{
    // Only two flags come from the settings; the button highlight and header style are passed back
    // in with their present values.
    Set_Look(Setting_Flag(section, QStringLiteral("Popup_Meh_XP")),
             Setting_Flag(section, QStringLiteral("Popup_Meh_GradientHighlight")), m_Button_Highlight, m_Header_Style);
}

void clsPopup_Menu::Apply_Style()
{
    QString style;
    // With all three flags off the style sheet stays empty, which brings back the platform's own
    // look. Otherwise the gradient wins over the button highlight, and a plain highlight is used
    // when neither is set.
    if (m_Flat || m_Gradient || m_Button_Highlight) {
        style = QStringLiteral("QMenu { background: palette(base); border: 1px solid palette(mid); padding: 2px; }"
                               "QMenu::item { padding: 3px 24px 3px 20px; border: 1px solid transparent; }"
                               "QMenu::item:disabled { color: palette(mid); }"
                               "QMenu::separator { height: 1px; background: palette(mid); margin: 3px 6px; }");
        if (m_Gradient)
            style += QStringLiteral("QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                    " stop:0 palette(highlight), stop:1 palette(base)); color: palette(text); }");
        else if (m_Button_Highlight)
            style += QStringLiteral("QMenu::item:selected { background: palette(button); border: 1px solid palette(dark); }");
        else
            style += QStringLiteral("QMenu::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
    }
    m_Menu->setStyleSheet(style);
    for (const Item& item : std::as_const(m_Items))
        if (item.Sub_Menu)
            item.Sub_Menu->setStyleSheet(style);
}

int clsPopup_Menu::Show_At(const QPoint& owner_point)
{
    // Without an owner there is nothing to map from, so the point is taken as a screen position.
    return Show_At_Screen(m_Owner ? m_Owner->mapToGlobal(owner_point) : owner_point);
}

int clsPopup_Menu::Show_At_Screen(const QPoint& screen_point)
{
    // Blocks until the menu closes. Item_Chosen is raised by the action's own connection
    // meanwhile, so only the number remains to be found; sub-items are found too, because m_Items
    // is one flat list.
    QAction* chosen = m_Menu->exec(screen_point);
    if (!chosen)
        return 0;
    for (int i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].Action == chosen)
            return i + 1;
    return 0;
}

bool clsPopup_Menu::Choose(int number)
{
    // A number outside the list gives false here, whereas the property methods throw.
    if (number < 1 || number > m_Items.size())
        return false;
    const Item& item = m_Items[number - 1];
    if (item.Separator || item.Sub_Menu || !item.Action->isEnabled())
        return false;
    // Triggering the action uses the same connection as a click, so Item_Chosen is raised before
    // this returns.
    item.Action->trigger();
    return true;
}
