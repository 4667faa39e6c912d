/*
 * Edits a list of nutrition norms, with the fields of the selected norm beside it. m_Norms is the
 * working copy, m_Stored the state last loaded or stored, and m_Shown the row whose fields are on
 * display. Show_List and Show_Norm carry data from m_Norms to the controls, and Take_Fields checks
 * the fields and carries them back. It therefore has to run before the selection moves, a norm is
 * added, the list is stored or the window closes.
 */
#include "lists/f_norms.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "model/messages.h"
#include "model/name_rules.h"
#include "nutrition/nutrition_figures.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

const QString fNorms::Caption = QStringLiteral("Нормы питания");

namespace {

constexpr const char* Module = "fNorms";

QString Shown_Number(double value)
{
    // Built once and reused. Without group separators 1234.5 reads "1234,5", and ten significant
    // digits hide binary rounding: 0.1 + 0.2 shows as "0,3".
    static const QLocale locale = [] {
        QLocale plain(QLocale::Russian, QLocale::Russia);
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain;
    }();
    return locale.toString(value, 'g', 10);
}

QString Entry_Text(const clsNorm_Row& row)
{
    return QStringLiteral("%1 — %2: %3").arg(row.Age_Group, row.Meal, Kcal_Text(row.Norm.Kcal));
}

// Order counts, and the figures are compared exactly, so the same norms in another order are a
// change.
bool Same(const QList<clsNorm_Row>& a, const QList<clsNorm_Row>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].Age_Group != b[i].Age_Group || a[i].Meal != b[i].Meal || a[i].Norm.Kcal != b[i].Norm.Kcal
            || a[i].Norm.P != b[i].Norm.P || a[i].Norm.F != b[i].Norm.F || a[i].Norm.C != b[i].Norm.C)
            return false;
    return true;
}

}

fNorms::fNorms(QWidget* parent) : clsChild_Window(Caption, Module, {8400, 4800}, parent)
{
    Build_Controls();
    Collect_Access_Keys();
    Restore_Geometry();
    Guarded(Module, "Form_Load", [this] {
        // Both copies start equal, so Changed has a baseline to compare with. The controls must
        // already be built, because Show_List fills them.
        m_Norms = m_Stored = Load_Norms();
        Show_List(0);
    });
    Lay_Out();
}

void fNorms::Build_Controls()
{
    QWidget* c = Client();
    m_lstNorms = new QListWidget(c);
    m_lstNorms->setObjectName(QStringLiteral("lstNorms"));
    m_txtGroup = Make_Text(c, "txtGroup", QStringLiteral("Возрастная группа, как её выбирают для точки реализации"));
    m_txtMeal = Make_Text(c, "txtMeal", QStringLiteral("Приём пищи, как называется вариант меню; «День» — за весь день"));
    // The three arrays and m_Numbers share one order: energy, proteins, fats, carbohydrates.
    // Show_Norm and Take_Fields list the members of a norm in the same order, so a change to one
    // has to be made in all of them.
    const char* names[4] = {"txtNormKcal", "txtNormP", "txtNormF", "txtNormC"};
    const char* fields[4] = {"Энергия", "Белки", "Жиры", "Углеводы"};
    const char* captions[4] = {"Энер&гия, ккал", "&Белки, г", "&Жиры, г", "&Углеводы, г"};
    auto* grid = new QGridLayout;
    grid->addWidget(Make_Label(c, "lblGroup", QStringLiteral("Возрастная &группа"), m_txtGroup), 0, 0);
    grid->addWidget(m_txtGroup, 0, 1);
    grid->addWidget(Make_Label(c, "lblMeal", QStringLiteral("&Приём пищи"), m_txtMeal), 1, 0);
    grid->addWidget(m_txtMeal, 1, 1);
    for (int n = 0; n < 4; ++n) {
        m_Numbers[n] = new clsNumber_Edit(Number_Kind::Norm, QString::fromUtf8(fields[n]), c);
        m_Numbers[n]->setObjectName(QString::fromLatin1(names[n]));
        QLabel* caption = Make_Label(c, "", QString::fromUtf8(captions[n]), m_Numbers[n]);
        // The label is named after its field: "txtNormKcal" loses its first three letters and
        // becomes "lblNormKcal".
        caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(names[n]).mid(3));
        grid->addWidget(caption, 2 + n, 0);
        grid->addWidget(m_Numbers[n], 2 + n, 1);
    }
    // Rows 0 to 5 hold the fields; the empty row 6 takes the spare height and keeps them together
    // at the top.
    grid->setRowStretch(6, 1);
    m_cmdAdd = Make_Button(c, "cmdAdd", QStringLiteral("&Добавить"), QStringLiteral("Добавить норму после выделенной"));
    m_cmdDel = Make_Button(c, "cmdDel", QStringLiteral("Уд&алить"), QStringLiteral("Удалить выделенную норму"));
    m_cmdDefaults = Make_Button(c, "cmdDefaults", QStringLiteral("По &умолчанию"),
                                QStringLiteral("Нормы, с которыми программа поставляется"));
    m_cmdSave = Make_Button(c, "cmdSave", QStringLiteral("&Запомнить"), QStringLiteral("Запомнить нормы"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_cmdAdd, m_cmdDel, m_cmdDefaults})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSave);
    auto* columns = new QHBoxLayout;
    columns->addWidget(m_lstNorms, 1);
    columns->addLayout(grid, 1);
    auto* layout = new QGridLayout(c);
    layout->addLayout(columns, 0, 0);
    layout->addLayout(buttons, 1, 0);

    connect(m_lstNorms, &QListWidget::currentRowChanged, this, [this](int row) {
        Guarded(Module, "lstNorms_Click", [&] {
            // Leaving a norm takes its fields; a refused one keeps it selected.
            if (row == m_Shown)
                return;
            // The list has already moved to the new row, but m_Shown still names the old one, so
            // the fields go back to the norm they came from.
            if (!Take_Fields()) {
                const QSignalBlocker quiet(m_lstNorms);
                m_lstNorms->setCurrentRow(m_Shown);
                return;
            }
            Show_Norm(row);
        });
    });
    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { Guarded(Module, "cmdAdd_Click", [this] { Add_Norm(); }); });
    connect(m_cmdDel, &QPushButton::clicked, this, [this] { Guarded(Module, "cmdDel_Click", [this] { Delete_Norm(); }); });
    connect(m_cmdDefaults, &QPushButton::clicked, this, [this] {
        // The fields on display are dropped unchecked, as their norm is being replaced. The
        // defaults are not stored until the user saves, and closing the window asks about them if
        // they differ from m_Stored.
        m_Norms = Default_Norms();
        m_Shown = -1;
        Show_List(0);
    });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { Guarded(Module, "cmdSave_Click", [this] { Store(); }); });
}

void fNorms::Show_List(int select)
{
    {
        // Clearing and refilling would emit currentRowChanged, whose handler could write the old
        // fields into the new list. With the signals blocked, Show_Norm has to be called by hand
        // afterwards.
        const QSignalBlocker quiet(m_lstNorms);
        m_lstNorms->clear();
        for (const clsNorm_Row& row : std::as_const(m_Norms))
            m_lstNorms->addItem(Entry_Text(row));
        // A row past the end falls back to the last: asking for 5 among three norms selects row 2.
        // An empty list selects nothing.
        m_lstNorms->setCurrentRow(m_Norms.isEmpty() ? -1 : std::min(select, int(m_Norms.size()) - 1));
    }
    Show_Norm(m_lstNorms->currentRow());
}

void fNorms::Show_Norm(int row)
{
    // From here on the fields belong to this row. Any row outside the list, such as -1, empties
    // and disables them, and the delete button with them.
    m_Shown = row;
    const bool shown = row >= 0 && row < m_Norms.size();
    const clsNorm_Row norm = shown ? m_Norms[row] : clsNorm_Row{};
    m_txtGroup->setText(norm.Age_Group);
    m_txtMeal->setText(norm.Meal);
    const double values[4] = {norm.Norm.Kcal, norm.Norm.P, norm.Norm.F, norm.Norm.C};
    for (int n = 0; n < 4; ++n) {
        m_Numbers[n]->setText(shown ? Shown_Number(values[n]) : QString());
        m_Numbers[n]->setEnabled(shown);
    }
    m_txtGroup->setEnabled(shown);
    m_txtMeal->setEnabled(shown);
    m_cmdDel->setEnabled(shown);
}

bool fNorms::Take_Fields()
{
    // With no norm on display there is nothing to check, so callers may go on.
    if (m_Shown < 0 || m_Shown >= m_Norms.size())
        return true;
    // The entries are gathered in a separate row and copied to m_Norms only when all have passed,
    // so a refusal leaves the stored norm whole.
    clsNorm_Row row;
    const std::pair<QLineEdit*, QString> names[] = {{m_txtGroup, QStringLiteral("Возрастная группа")},
                                                    {m_txtMeal, QStringLiteral("Приём пищи")}};
    QString* texts[2] = {&row.Age_Group, &row.Meal};
    for (int i = 0; i < 2; ++i) {
        const Name_Check check = Check_Name(names[i].first->text(), names[i].second);
        if (!check.Refusal.isEmpty()) {
            Msg_Box(check.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
            names[i].first->setFocus(Qt::OtherFocusReason);
            return false;
        }
        *texts[i] = check.Name;
    }
    double* values[4] = {&row.Norm.Kcal, &row.Norm.P, &row.Norm.F, &row.Norm.C};
    for (int n = 0; n < 4; ++n) {
        std::optional<double> value;
        if (!m_Numbers[n]->Take(value, Caption))
            return false;
        *values[n] = *value;
    }
    m_Norms[m_Shown] = row;
    // The entry holds the group, the meal and the energy, so it is rewritten to match the edited
    // norm.
    if (QListWidgetItem* item = m_lstNorms->item(m_Shown))
        item->setText(Entry_Text(row));
    return true;
}

bool fNorms::Store()
{
    // The fields come first, so that the search for duplicates and the stored list include the
    // norm still being edited.
    if (!Take_Fields())
        return false;
    // A group's meal told twice would leave the menu window to pick one of the two.
    for (qsizetype i = 0; i < m_Norms.size(); ++i)
        for (qsizetype k = 0; k < i; ++k)
            if (Same_Name(m_Norms[i].Age_Group, m_Norms[k].Age_Group) && Same_Name(m_Norms[i].Meal, m_Norms[k].Meal)) {
                Msg_Box(QStringLiteral("Норма «%1 — %2» задана дважды.").arg(m_Norms[i].Age_Group, m_Norms[i].Meal),
                        Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
                // The later of the two is selected. Its fields appear through the list's own
                // handler, which can take the current fields again because they have just passed.
                m_lstNorms->setCurrentRow(int(i));
                return false;
            }
    Store_Norms(m_Norms);
    // Set only after Store_Norms has returned: if it throws, the edits still count as unsaved.
    m_Stored = m_Norms;
    return true;
}

void fNorms::Add_Norm()
{
    // Show_List refills the fields from m_Norms, so edits not taken before it would be lost.
    if (!Take_Fields())
        return;
    // With row 1 on display the new norm goes to row 2, right after it; with none on display it
    // goes to the end.
    const int at = m_Shown < 0 ? int(m_Norms.size()) : m_Shown + 1;
    clsNorm_Row row;
    if (m_Shown >= 0)
        row.Age_Group = m_Norms[m_Shown].Age_Group;
    row.Meal = QStringLiteral("Ужин");
    m_Norms.insert(at, row);
    // No row owns the fields while the list is rebuilt: the insertion has shifted the rows, and
    // Show_Norm sets the new one.
    m_Shown = -1;
    Show_List(at);
    // The meal is only a suggestion, selected so that typing replaces it.
    m_txtMeal->setFocus(Qt::OtherFocusReason);
    m_txtMeal->selectAll();
}

void fNorms::Delete_Norm()
{
    if (m_Shown < 0)
        return;
    // Take_Fields is not called here, so a norm whose entries would be refused can still be
    // deleted.
    const int at = m_Shown;
    m_Norms.removeAt(at);
    m_Shown = -1;
    // Selects the norm before the deleted one, or the new first one when row 0 went. Show_List
    // handles a list left empty.
    Show_List(std::max(0, at - 1));
}

bool fNorms::Changed() const
{
    return !Same(m_Norms, m_Stored);
}

void fNorms::closeEvent(QCloseEvent* event)
{
    bool leave = true;
    Guarded(Module, "Form_QueryUnload", [&] {
        // Taken before Changed is asked, or an edit in the norm on display would go unnoticed. A
        // refused entry keeps the window open.
        if (!Take_Fields()) {
            leave = false;
            return;
        }
        if (!Changed())
            return;
        const Msg_Answer answer =
            Msg_Box(QStringLiteral("Нормы изменены.\nЗапомнить изменения?"), Msg_Buttons::Yes_No_Cancel, Msg_Icon::Question, Caption);
        // No leaves without storing, Yes leaves only if Store succeeds, and Cancel stays. A norm
        // given twice thus keeps the window open for correction.
        leave = answer == Msg_Answer::No || (answer == Msg_Answer::Yes && Store());
    });
    if (!leave) {
        event->ignore();
        return;
    }
    clsChild_Window::closeEvent(event);
}
