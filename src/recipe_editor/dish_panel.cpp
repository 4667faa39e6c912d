/*
 * Lets one dish be edited and stored as a whole. Show sets the loaded state and fills the widgets,
 * Current builds a dish back out of them, and Modified compares that with m_Loaded. Edits in the
 * boxes, the lines and the nutrition fields go out as one Changed signal, and Enable_Commands sets
 * the buttons from the state at that time. Save and Leave both go through Store, which checks,
 * asks, writes and then takes the written dish as the new loaded state. The nutrition fields are
 * read, compared and stored beside the Dish.
 */
#include "recipe_editor/dish_panel.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "model/messages.h"
#include "recipes/dish_check.h"
#include "recipe_editor/dish_nutrition_fields.h"
#include "recipe_editor/recipe_lines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmRecipes";
const QString Title = Recipes_Title;

}

clsDish_Panel::clsDish_Panel(QWidget* parent, const QString& caption, QWidget* window) : QObject(parent)
{
    setObjectName(QStringLiteral("Dish_Panel"));
    Build(parent, caption, window);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_cmdRevert, &QPushButton::clicked, this, [this] { Revert(); });
    for (QLineEdit* box : {m_txtName, m_txtOut, m_txtCode})
        connect(box, &QLineEdit::textChanged, this, [this] { emit Changed(); });
    connect(m_Lines, &clsRecipe_Lines::Changed, this, [this] { emit Changed(); });
    connect(m_Nutrition, &clsDish_Nutrition_Fields::Changed, this, [this] { emit Changed(); });
    // A new selection alters no dish data but goes out as Changed too; Modified compares contents,
    // so it does not make the dish count as changed.
    connect(m_Lines, &clsRecipe_Lines::Selection_Changed, this, [this] { emit Changed(); });
}

void clsDish_Panel::Build(QWidget* parent, const QString& caption, QWidget* window)
{
    m_Panel = new QWidget(parent);
    m_Panel->setObjectName(QStringLiteral("fraDish"));
    QWidget* d = m_Panel;
    m_lblBase = Make_Label(d, "lblBase", QString());
    m_txtName = Make_Text(d, "txtName", QStringLiteral("Наименование блюда, единственное в своей базе"));
    QLabel* lblName = Make_Label(d, "lblName", QStringLiteral("Наименован&ие"), m_txtName);
    m_txtOut = Make_Text(d, "txtOut", QStringLiteral("Выход блюда; части через «/», например 250/10"));
    QLabel* lblOut = Make_Label(d, "lblOut", QStringLiteral("В&ыход"), m_txtOut);
    m_txtCode = Make_Text(d, "txtCode", QStringLiteral("Код (номер) рецептуры по сборнику; может быть пустым"));
    QLabel* lblCode = Make_Label(d, "lblCode", QStringLiteral("Ко&д"), m_txtCode);
    m_Nutrition = new clsDish_Nutrition_Fields(d);
    m_Lines = new clsRecipe_Lines(d, caption, window);
    QLabel* lblLines = Make_Label(d, "lblLines", QStringLiteral("&Продукты"), m_Lines->Grid_Widget());
    m_cmdSave = Make_Button(d, "cmdSave", QStringLiteral("&Сохранить"), QStringLiteral("Сохранить блюдо (Ctrl+S)"));
    m_cmdRevert = Make_Button(d, "cmdRevert", QStringLiteral("&Вернуть"),
                              QStringLiteral("Отменить несохранённые изменения блюда"));

    auto* fields = new QGridLayout;
    fields->addWidget(lblName, 0, 0);
    fields->addWidget(m_txtName, 0, 1, 1, 3);
    fields->addWidget(lblOut, 1, 0);
    fields->addWidget(m_txtOut, 1, 1);
    fields->addWidget(lblCode, 1, 2);
    fields->addWidget(m_txtCode, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* line_buttons = new QHBoxLayout;
    for (QPushButton* button : m_Lines->Buttons())
        line_buttons->addWidget(button);
    line_buttons->addStretch(1);
    auto* save_buttons = new QHBoxLayout;
    save_buttons->addStretch(1);
    save_buttons->addWidget(m_cmdSave);
    save_buttons->addWidget(m_cmdRevert);
    auto* layout = new QVBoxLayout(d);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lblBase);
    layout->addLayout(fields);
    layout->addWidget(m_Nutrition->Panel());
    layout->addWidget(lblLines);
    layout->addWidget(m_Lines->Grid_Widget(), 1);
    layout->addLayout(line_buttons);
    layout->addLayout(save_buttons);
}

Dish clsDish_Panel::Current() const
{
    // Starting from the loaded dish keeps any member the panel has no widget for, so that it is
    // neither lost on saving nor taken for a change.
    Dish dish = m_Loaded;
    dish.Lines = m_Lines->Lines();
    // An untouched stored name is taken as it is; passing it through Typed_Dish_Name could alter
    // it and make the dish look changed.
    dish.Name = m_txtName->text() == m_Original_Name ? m_Original_Name : Typed_Dish_Name(m_txtName->text());
    dish.Out = m_txtOut->text().trimmed();
    dish.Code = m_txtCode->text().trimmed();
    return dish;
}

bool clsDish_Panel::Modified() const { return m_Shown && (!(Current() == m_Loaded) || m_Nutrition->Modified()); }

// State goes in before the widgets, because filling the boxes fires textChanged, and so Changed,
// while the panel is still half filled; the last emit tells listeners when all is in place. The
// arguments may be references to the panel's own members, as in Revert, so no member may be reset
// before they have been used.
void clsDish_Panel::Show(const std::optional<Recipe_Base>& base, const Dish& dish, const QString& original, bool shown)
{
    m_Base = base;
    m_Loaded = dish;
    m_Original_Name = original;
    m_Shown = shown;
    m_Lines->Set_Active(shown, [this] { return Current().Name; });
    m_Lines->Show(dish.Lines, dish.Lines.isEmpty() ? 0 : 1);
    // An empty table or name makes the nutrition fields show defaults without a read, which covers
    // both no dish and a new one.
    m_Nutrition->Show(base && shown ? base->Table : QString(), original);
    m_txtName->setText(dish.Name);
    m_txtOut->setText(dish.Out);
    m_txtCode->setText(dish.Code);
    m_lblBase->setText(base ? QStringLiteral("База: ") + base->Name
                                  + (original.isEmpty() && shown ? QStringLiteral(" — новое блюдо") : QString())
                            : QString());
    emit Changed();
}

void clsDish_Panel::Clear(const std::optional<Recipe_Base>& base)
{
    Show(base, Dish(), QString(), false);
    // Comes after Show, which writes its own text into this label.
    m_lblBase->setText(base ? QStringLiteral("База: %1. Выберите блюдо или добавьте новое.").arg(base->Name)
                            : QStringLiteral("Выберите базу рецептур и блюдо."));
}

void clsDish_Panel::Forget()
{
    // With m_Shown false, Modified is false whatever the boxes still hold, so Leave asks nothing.
    m_Shown = false;
    m_Loaded = Dish();
    m_Lines->Set_Active(false, {});
}

void clsDish_Panel::Focus_Name() { m_txtName->setFocus(Qt::OtherFocusReason); }

bool clsDish_Panel::Save() { return Store(false); }

bool clsDish_Panel::Store(bool leaving)
{
    bool stored = false;
    Guarded(Module, "cmdSave_Click", [&] {
        // A cell still being edited is ended first, so that Current sees what was typed into it.
        m_Lines->End_Edit();
        if (!m_Shown || !m_Base)
            return;
        const Dish dish = Current();
        // Copies, since a listener to Stored may show another dish and so replace m_Base and
        // m_Loaded during the emit below.
        const Recipe_Base base = *m_Base;
        if (const auto refusal = First_Refusal(dish, m_Original_Name, Dish_Names(base.Table), base.Name)) {
            Msg_Box(refusal->Text, Msg_Buttons::OK, Msg_Icon::Exclamation, Title);
            Focus_Field(int(refusal->Field), refusal->Line);
            return;
        }
        const std::optional<clsDish_Fields> fields = m_Nutrition->Take();
        if (!fields)
            return;
        // Each such line is asked about on its own; an answer other than Yes stops the whole save
        // and puts the focus on that net mass.
        for (const int line : Net_Above_Gross(dish)) {
            if (Msg_Box(Net_Above_Gross_Question(dish, line), Msg_Buttons::Yes_No, Msg_Icon::Question, Title)
                != Msg_Answer::Yes) {
                Focus_Field(int(Dish_Field::Net), line);
                return;
            }
        }
        // The former name goes along with the new one, so a rename can be told from a new dish,
        // whose former name is empty. If a store call throws, the assignments below do not run and
        // the dish still counts as changed.
        Save_Dish(base.Table, m_Original_Name, dish);
        Store_Dish_Fields(base.Table, m_Original_Name, dish.Name, *fields);
        m_Nutrition->Stored(*fields);
        stored = true;
        m_Original_Name = dish.Name;
        m_Loaded = dish;
        // Stored on the way to another node, where the browser is read again.
        if (!leaving)
            emit Stored(base.Row_Id, dish.Name);
    });
    return stored;
}

// stored is written only after Yes. A refused save returns false and keeps the user at the dish;
// No returns true and leaves the edits in the widgets, for the next Show to overwrite.
bool clsDish_Panel::Leave(bool& stored)
{
    m_Lines->End_Edit();
    if (!Modified())
        return true;
    const QString name = Current().Name.isEmpty() ? QStringLiteral("(без наименования)") : Current().Name;
    const Msg_Answer answer = Msg_Box(QStringLiteral("Блюдо «%1» изменено.\nСохранить изменения?").arg(name),
                                      Msg_Buttons::Yes_No_Cancel, Msg_Icon::Question, Title);
    if (answer == Msg_Answer::Cancel)
        return false;
    if (answer == Msg_Answer::Yes) {
        stored = Store(true);
        return stored;
    }
    return true;
}

void clsDish_Panel::Revert()
{
    Guarded(Module, "cmdRevert_Click", [this] {
        // Cancelled rather than ended, since the text typed into the cell is to be dropped with
        // the other changes.
        m_Lines->Cancel_Edit();
        Show(m_Base, m_Loaded, m_Original_Name, m_Shown);
    });
}

void clsDish_Panel::Enable_Commands()
{
    m_Panel->setEnabled(m_Shown);
    m_Lines->Enable_Commands();
    const bool modified = Modified();
    // A new dish can be saved even without edits, as it is not in the base yet; reverting needs a
    // difference to undo.
    m_cmdSave->setEnabled(m_Shown && (modified || m_Original_Name.isEmpty()));
    m_cmdRevert->setEnabled(modified);
}

void clsDish_Panel::Focus_Field(int field, int line)
{
    switch (Dish_Field(field)) {
    case Dish_Field::Name: m_txtName->setFocus(Qt::OtherFocusReason); m_txtName->selectAll(); break;
    case Dish_Field::Out: m_txtOut->setFocus(Qt::OtherFocusReason); m_txtOut->selectAll(); break;
    case Dish_Field::Product: m_Lines->Focus_Cell(line, clsRecipe_Lines::Col_Full_Name); break;
    case Dish_Field::Gross: m_Lines->Focus_Cell(line, clsRecipe_Lines::Col_Gross); break;
    case Dish_Field::Net: m_Lines->Focus_Cell(line, clsRecipe_Lines::Col_Net); break;
    }
}
