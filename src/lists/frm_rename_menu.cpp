/*
 * Edits the names of the menu variants held in the settings store. The list widget is the working
 * copy: an add, rename or delete takes the texts out with Names(), alters that copy, passes the
 * whole of it to Save_Params, and only then touches the widget. An error thrown while storing
 * therefore leaves the shown list as it was. The base class calls the three entry overrides from
 * its buttons, keys and double-click.
 */
#include "lists/frm_rename_menu.h"

#include "controls/guard.h"
#include "lists/menu_variants_store.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "settings/menu_names.h"

#include <QListWidget>

const QString frmRenameMenu::Caption = QStringLiteral("Варианты меню");

namespace {

const QString Prompt_Title = QStringLiteral("Меню");

}

frmRenameMenu::frmRenameMenu(QWidget* parent)
    : clsName_List_Window(Caption, "frmRenameMenu", QStringLiteral("lMenu"), parent)
{
    Guarded(Module(), "Form_Load", [this] { Load_List(); });
    Lay_Out();
}

QStringList frmRenameMenu::Names() const
{
    QStringList names;
    for (int i = 0; i < lMenu()->count(); ++i)
        names << lMenu()->item(i)->text();
    return names;
}

void frmRenameMenu::Load_List()
{
    const QStringList names = Read_Menu_Variants();
    lMenu()->clear();
    lMenu()->addItems(names);
    if (!names.isEmpty())
        lMenu()->setCurrentRow(0);
}

void frmRenameMenu::Save_Params(const QStringList& names)
{
    Save_Menu_Variants(names);
    // Sent after the store has been written and Menu_Names read anew, so a receiver that looks at
    // Menu_Names finds the new names.
    emit clsList_Changes::Instance().Menu_Names_Changed();
}

bool frmRenameMenu::Refuse_Same(const QStringList& names, const QString& name, int except)
{
    const int same = Same_Menu_Variant(names, name, except);
    if (same < 0)
        return false;
    Msg_Box(QStringLiteral("Вариант меню '") + names[same]
                + QStringLiteral("' уже есть в списке.\nСохранённые меню различаются по названию варианта, "
                                 "поэтому названия не должны повторяться."),
            Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
    return true;
}

void frmRenameMenu::Rename_Entry(int entry)
{
    const QString old_name = lMenu()->item(entry)->text();
    const QString name = Name_Answer(Input_Box(QStringLiteral("Введите новое название:"), Prompt_Title, old_name));
    // A cancelled prompt also ends here, because it yields an empty name; an unchanged name causes
    // no writing of the store.
    if (name.isEmpty() || name == old_name)
        return;
    QStringList names = Names();
    // The entry itself is left out of the comparison, so a change of letter case alone, "lunch" to
    // "Lunch", is accepted.
    if (Refuse_Same(names, name, entry))
        return;
    names[entry] = name;
    Save_Params(names);
    lMenu()->item(entry)->setText(name);
}

void frmRenameMenu::Delete_Entry(int entry)
{
    const QString name = lMenu()->item(entry)->text();
    if (Msg_Box(QStringLiteral("Удалить - '") + name + QStringLiteral("' ?"), Msg_Buttons::Yes_No, Msg_Icon::Question,
                App_Title)
        != Msg_Answer::Yes)
        return;
    QStringList names = Names();
    names.removeAt(entry);
    Save_Params(names);
    // takeItem gives up the list's ownership of the item, so it has to be deleted here.
    delete lMenu()->takeItem(entry);
    Select_None();
}

void frmRenameMenu::Add_Entry()
{
    if (lMenu()->count() >= Max_Menu_Names) {
        Msg_Box(QStringLiteral("В списке уже %1 вариантов меню: больше программа не хранит.").arg(Max_Menu_Names),
                Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
        return;
    }
    const QString name =
        Name_Answer(Input_Box(QStringLiteral("Введите наименование:"), Prompt_Title, QStringLiteral("(наименование меню)")));
    if (name.isEmpty())
        return;
    QStringList names = Names();
    // The new name has no place in the list yet, so -1 compares it with all the entries.
    if (Refuse_Same(names, name, -1))
        return;
    names << name;
    Save_Params(names);
    Append_Selected(name);
}
