/*
 * Shows the sale points as a list and writes each change straight to the store. Load_List fills
 * m_Rows and the list widget from the same rows, so an entry's number is also its index in m_Rows,
 * and the commands take the ID from there. Rename, delete and add go to the store first and only
 * then touch m_Rows and the widget, which must change together. When the store no longer has the
 * row, Gone reloads both. Tell_Changed follows a finished change, so other windows hear of it
 * after the store has it.
 */
#include "lists/f_real.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "controls/twips.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "model/name_lists.h"
#include "nutrition/nutrition_store.h"

#include <QListWidget>
#include <QPushButton>

const QString fReal::Caption = QStringLiteral("Точки реализации");
const QString fReal::No_Name = QStringLiteral("(без имени)");

namespace {

QString Entry_Text(const Sale_Point_Row& row) { return row.Name.isEmpty() ? fReal::No_Name : row.Name; }

void Tell_Changed() { emit clsList_Changes::Instance().Sale_Points_Changed(); }

const Name_List_Rule Name_Rules{QStringLiteral("Название точки реализации"), [](const QString& other) {
                               return QStringLiteral("Точка реализации '") + other
                                      + QStringLiteral("' уже есть в списке.\nВ окнах программы точки реализации "
                                                       "выбираются по названию, поэтому названия не должны повторяться.");
                           }};

}

fReal::fReal(QWidget* parent) : clsName_List_Window(Caption, "fReal", QStringLiteral("lReal"), parent)
{
    m_cmdSchool = Make_Button(Client(), "cmdSchool", QStringLiteral("Школа…"),
                              QStringLiteral("Школа, отделение и возрастная группа для меню на сайт"));
    // Neither a click nor Tab moves the focus to the button, so it stays where the user had it.
    m_cmdSchool->setFocusPolicy(Qt::NoFocus);
    // Beside "+" and "-", as high as they are.
    Place(m_cmdSchool, 860, 60, Pixels_To_Twips(m_cmdSchool->sizeHint().width()), 330);
    connect(m_cmdSchool, &QPushButton::clicked, this, [this] { Guarded(Module(), "cmdSchool_Click", [this] { School_Command(); }); });
    Guarded(Module(), "Form_Load", [this] { Load_List(); });
    Lay_Out();
}

void fReal::Load_List()
{
    // Read into a local first: if the read throws, the old entries and m_Rows remain a matching
    // pair.
    QList<Sale_Point_Row> rows = Read_Sale_Point_Rows();
    lReal()->clear();
    m_Rows = std::move(rows);
    for (const Sale_Point_Row& row : std::as_const(m_Rows))
        lReal()->addItem(Entry_Text(row));
    if (!m_Rows.isEmpty())
        lReal()->setCurrentRow(0);
}

void fReal::Gone(const QString& text)
{
    Msg_Box(QStringLiteral("Точки реализации '") + text + QStringLiteral("' уже нет в базе."), Msg_Buttons::OK,
            Msg_Icon::Exclamation, Caption);
    Load_List();
    Tell_Changed();
}

// Turns the excepted ID into a position among the names, which is what Prompted_Name is given.
// With IDs 4, 7, 9 and except 7, except_entry becomes 1, so a sale point does not clash with its
// own name. An ID that no row has leaves it at -1, and every name counts.
std::optional<QString> fReal::Checked_Name(const QString& answer, qlonglong except)
{
    // The names of the table as it is now, another program's changes included.
    const QList<Sale_Point_Row> rows = Read_Sale_Point_Rows();
    QStringList names;
    int except_entry = -1;
    for (const Sale_Point_Row& row : rows) {
        if (row.ID == except)
            except_entry = int(names.size());
        names << row.Name;
    }
    return Prompted_Name(answer, Name_Rules, Caption, names, except_entry);
}

void fReal::Rename_Entry(int entry)
{
    const QString old_text = lReal()->item(entry)->text();
    const qlonglong id = m_Rows[entry].ID;
    const std::optional<QString> name = Checked_Name(Input_Box(QStringLiteral("Введите новое название:"), Caption, old_text), id);
    if (!name)
        return;
    Sale_Point_Row& row = m_Rows[entry];
    if (!Rename_Sale_Point(id, *name)) {
        // Gone replaces m_Rows, which leaves the reference row dangling, so nothing may use it
        // after this call.
        Gone(old_text);
        return;
    }
    row.Name = *name;
    lReal()->item(entry)->setText(*name);
    Tell_Changed();
}

void fReal::Delete_Entry(int entry)
{
    const QString text = lReal()->item(entry)->text();
    const qlonglong id = m_Rows[entry].ID;
    const Sale_Point_Uses uses = Read_Sale_Point_Uses(id);
    QString question = QStringLiteral("Удалить - '") + text + QStringLiteral("' ?");
    // The counts are filled into this sentence alone, before it joins the question, so a "%1"
    // inside a sale point's name is left as it is.
    if (uses.Any())
        question += QStringLiteral("\nНа эту точку реализации ссылаются наценки: %1, сохранённые меню: %2.\n"
                                   "Они останутся в базе без точки реализации.")
                        .arg(QString::number(uses.Markup_Rules), QString::number(uses.Stored_Menus));
    if (Msg_Box(question, Msg_Buttons::Yes_No, Msg_Icon::Question, App_Title) != Msg_Answer::Yes)
        return;
    if (!Delete_Sale_Point(id)) {
        Gone(text);
        return;
    }
    m_Rows.removeAt(entry);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lReal()->takeItem(entry);
    Select_None();
    Tell_Changed();
}

void fReal::Add_Entry()
{
    const std::optional<QString> name = Checked_Name(
        Input_Box(QStringLiteral("Введите наименование:"), QStringLiteral("Меню"), QStringLiteral("точка реализации")), -1);
    if (!name)
        return;
    // The new ID comes from the store. The row goes last in m_Rows, where its list entry must
    // stand too.
    m_Rows.append({Add_Sale_Point(*name), *name});
    Append_Selected(*name);
    Tell_Changed();
}

void fReal::School_Command()
{
    const int entry = Selected_Entry();
    if (entry < 0) {
        Msg_Box(QStringLiteral("Выберите точку реализации."), Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
        return;
    }
    const Sale_Point_Row row = m_Rows[entry];
    const clsSchool stored = Read_School(row.ID);
    clsSchool school;
    school.School = Input_Box(QStringLiteral("Школа «%1» в меню для сайта (пусто — название точки реализации):").arg(Entry_Text(row)),
                              Caption, stored.School)
                        .trimmed();
    school.Department = Input_Box(QStringLiteral("Отделение (корпус):"), Caption, stored.Department).trimmed();
    // The groups the norms have, and none; the last is the way out, keeping the group stored.
    QStringList groups;
    for (const clsNorm_Row& norm : Load_Norms())
        if (!groups.contains(norm.Age_Group))
            groups << norm.Age_Group;
    // The two extra answers follow the groups, so their indexes depend on how many groups there
    // are. With two groups, 0 and 1 pick a group, 2 clears it, and 3 or an index outside the list,
    // such as -1, keeps the stored one.
    const QStringList choices = groups + QStringList{QStringLiteral("Без норм"), QStringLiteral("Оставить")};
    const int chosen = Choice_Box(QStringLiteral("Возрастная группа норм питания (сейчас: %1):")
                                      .arg(stored.Age_Group.isEmpty() ? QStringLiteral("без норм") : stored.Age_Group),
                                  choices, Msg_Icon::Question, Caption);
    school.Age_Group = chosen >= 0 && chosen < groups.size() ? groups[chosen]
                       : chosen == groups.size()              ? QString()
                                                              : stored.Age_Group;
    Store_School(row.ID, school);
    Tell_Changed();
}
