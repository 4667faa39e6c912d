/*
 * Gives the shared name-list window its commands for menu variants. A command asks the user,
 * builds the complete list of names as it should become, stores it through Save_Params and changes
 * the visible list last. Since Save_Params throws when storing fails, the window then still shows
 * the old names. The list widget holds the window's working copy, which Names reads back.
 */
#include "lists/frm_rename_menu.h"

#include "controls/guard.h"
#include "lists/menu_variants_store.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "model/name_lists.h"
#include "settings/menu_names.h"

#include <QListWidget>

const QString frmRenameMenu::Caption = QStringLiteral("Варианты меню");

namespace {

const QString Prompt_Title = QStringLiteral("Меню");

const Name_List_Rule Name_Rules{QStringLiteral("Название варианта меню"), [](const QString& other) {
                               return QStringLiteral("Вариант меню '") + other
                                      + QStringLiteral("' уже есть в списке.\nСохранённые меню различаются по названию "
                                                       "варианта, поэтому названия не должны повторяться.");
                           }};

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
    // Sent after Save_Menu_Variants has reread Menu_Names, so receivers of the signal find the new
    // names there.
    emit clsList_Changes::Instance().Menu_Names_Changed();
}

void frmRenameMenu::Rename_Entry(int entry)
{
    const QString old_name = lMenu()->item(entry)->text();
    QStringList names = Names();
    const std::optional<QString> name =
        Prompted_Name(Input_Box(QStringLiteral("Введите новое название:"), Prompt_Title, old_name), Name_Rules, Caption, names, entry);
    // A cancelled prompt or an unchanged name ends here, without a write to the store or a signal
    // to the other windows.
    if (!name || *name == old_name)
        return;
    names[entry] = *name;
    Save_Params(names);
    lMenu()->item(entry)->setText(*name);
}

void frmRenameMenu::Delete_Entry(int entry)
{
    const QString name = lMenu()->item(entry)->text();
    if (Msg_Box(QStringLiteral("Удалить - '") + name + QStringLiteral("' ?"), Msg_Buttons::Yes_No, Msg_Icon::Question,
                App_Title)
        != Msg_Answer::Yes)
        return;
    QStringList names = Names();
    // Names copies the entries in list order, so the same index fits both the names and the list
    // widget.
    names.removeAt(entry);
    Save_Params(names);
    // takeItem hands the item over to the caller, so it has to be deleted here. Qt may then make a
    // neighbour current; Select_None prevents the next Delete key from hitting that one.
    delete lMenu()->takeItem(entry);
    Select_None();
}

void frmRenameMenu::Add_Entry()
{
    // Tested before the prompt, so that no name is typed in vain. With a limit of 100, a list of
    // 99 still takes one more and a list of 100 does not.
    if (lMenu()->count() >= Max_Menu_Names) {
        Msg_Box(QStringLiteral("В списке уже %1 вариантов меню: больше программа не хранит.").arg(Max_Menu_Names),
                Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
        return;
    }
    QStringList names = Names();
    const std::optional<QString> name = Prompted_Name(
        Input_Box(QStringLiteral("Введите наименование:"), Prompt_Title, QStringLiteral("(наименование меню)")), Name_Rules,
        Caption, names);
    if (!name)
        return;
    names << *name;
    Save_Params(names);
    Append_Selected(*name);
}
