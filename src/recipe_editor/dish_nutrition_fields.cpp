/*
 * Moves the menu section and the three loss percentages of a dish between the widgets and storage.
 * Show reads them into m_Loaded and fills the widgets; Take reads the widgets back, and the caller
 * stores the result and then hands it to Stored, so that Modified and Esc measure against it.
 * Presets only fill the loss boxes and are stored apart from the dish. The rows of m_cboPreset and
 * the entries of m_Presets share one index, so Fill_Presets refills both together.
 */
#include "recipe_editor/dish_nutrition_fields.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "model/messages.h"
#include "model/name_rules.h"
#include "recipes/dish_check.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

constexpr const char* Module = "frmRecipes";
const QString Title = Recipes_Title;

// Zero is shown as an empty box, which Take and Modified read back as 0. Other values get the
// Russian decimal comma, no digit grouping and at most 10 significant digits: 12.5 gives "12,5".
QString Shown_Percent(double value)
{
    if (value == 0)
        return {};
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 10);
}

}

clsDish_Nutrition_Fields::clsDish_Nutrition_Fields(QWidget* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Dish_Nutrition_Fields"));
    m_Panel = new QWidget(parent);
    m_Panel->setObjectName(QStringLiteral("fraDishNutrition"));
    QWidget* p = m_Panel;
    m_cboSection = new QComboBox(p);
    m_cboSection->setObjectName(QStringLiteral("cboSection"));
    m_cboSection->setEditable(true);
    m_cboSection->setInsertPolicy(QComboBox::NoInsert);
    m_cboSection->addItems(Menu_Sections());
    m_cboSection->setToolTip(QStringLiteral("Раздел меню дня для сайта; можно написать свой"));
    QLabel* lblSection = Make_Label(p, "lblSection", QStringLiteral("Р&аздел"), m_cboSection);
    const char* names[3] = {"txtLossP", "txtLossF", "txtLossC"};
    const char* fields[3] = {"Потери белков", "Потери жиров", "Потери углеводов"};
    const char* captions[3] = {"Б", "Ж", "У"};
    m_cboPreset = new QComboBox(p);
    m_cboPreset->setObjectName(QStringLiteral("cboLossPreset"));
    m_cboPreset->setToolTip(QStringLiteral("Набор потерь при тепловой обработке"));
    m_cmdPreset = Make_Button(p, "cmdLossPreset", QStringLiteral("Запомнить набор…"),
                              QStringLiteral("Запомнить эти потери как набор под именем"));
    QLabel* lblLoss = Make_Label(p, "lblLoss", QStringLiteral("Поте&ри при тепловой обработке, %:"), m_cboPreset);

    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lblSection, 0, 0);
    grid->addWidget(m_cboSection, 0, 1, 1, 3);
    grid->addWidget(lblLoss, 1, 0);
    grid->addWidget(m_cboPreset, 1, 1, 1, 2);
    grid->addWidget(m_cmdPreset, 1, 3);
    for (int n = 0; n < 3; ++n) {
        m_Loss[n] = new clsNumber_Edit(Number_Kind::Percent, QString::fromUtf8(fields[n]), p);
        m_Loss[n]->setObjectName(QString::fromLatin1(names[n]));
        m_Loss[n]->Set_Blank_Allowed(true);
        m_Loss[n]->setToolTip(QString::fromUtf8(fields[n]) + QStringLiteral(", %; пусто — без потерь"));
        auto* pair = new QHBoxLayout;
        QLabel* caption = Make_Label(p, "", QString::fromUtf8(captions[n]), m_Loss[n]);
        caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(names[n]).mid(3));
        pair->addWidget(caption);
        pair->addWidget(m_Loss[n], 1);
        grid->addLayout(pair, 2, n + 1);
        connect(m_Loss[n], &QLineEdit::textChanged, this, [this] { emit Changed(); });
        // The key filter sits on the boxes themselves, because Esc has to be caught before it
        // travels on to the parent widgets.
        m_Loss[n]->installEventFilter(this);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    connect(m_cboSection, &QComboBox::currentTextChanged, this, [this] { emit Changed(); });
    // activated comes from the user's choice and not from setCurrentIndex, so selecting a preset
    // in code does not write over the loss boxes.
    connect(m_cboPreset, &QComboBox::activated, this, [this](int index) { Preset_Chosen(index); });
    connect(m_cmdPreset, &QPushButton::clicked, this,
            [this] { Guarded(Module, "cmdLossPreset_Click", [this] { Remember_Preset(); }); });
}

void clsDish_Nutrition_Fields::Fill_Presets()
{
    m_Presets = Load_Loss_Presets();
    m_cboPreset->clear();
    for (const clsLoss_Preset& preset : m_Presets)
        m_cboPreset->addItem(preset.Name);
    // Adding the first item to an empty combo box selects it; -1 undoes that, so no preset looks
    // chosen before the losses are compared.
    m_cboPreset->setCurrentIndex(-1);
}

void clsDish_Nutrition_Fields::Show(const QString& table, const QString& dish)
{
    Guarded(Module, "Show_Dish_Nutrition", [&] {
        // Presets are loaded first, since Show_Fields looks the losses up among them. An empty
        // table or dish name skips the read and gives default fields.
        Fill_Presets();
        m_Loaded = dish.isEmpty() || table.isEmpty() ? clsDish_Fields{} : Read_Dish_Fields(table, dish);
    });
    Show_Fields(m_Loaded);
}

void clsDish_Nutrition_Fields::Show_Fields(const clsDish_Fields& fields)
{
    m_cboSection->setCurrentText(fields.Section);
    const double losses[3] = {fields.Losses.P, fields.Losses.F, fields.Losses.C};
    for (int n = 0; n < 3; ++n)
        m_Loss[n]->setText(Shown_Percent(losses[n]));
    // The loop ends as soon as an index is set, so of two presets with equal losses the first is
    // selected; without a match the box shows no choice.
    m_cboPreset->setCurrentIndex(-1);
    for (int i = 0; i < m_Presets.size() && m_cboPreset->currentIndex() < 0; ++i)
        if (m_Presets[i].Losses == fields.Losses)
            m_cboPreset->setCurrentIndex(i);
}

// Stops at the first refused box, so the user meets one refusal at a time. A blank box leaves
// value empty and counts as 0. m_Loaded is not touched, because the dish is not stored yet.
std::optional<clsDish_Fields> clsDish_Nutrition_Fields::Take()
{
    clsDish_Fields fields;
    fields.Section = m_cboSection->currentText().trimmed();
    double* losses[3] = {&fields.Losses.P, &fields.Losses.F, &fields.Losses.C};
    for (int n = 0; n < 3; ++n) {
        std::optional<double> value;
        if (!m_Loss[n]->Take(value, Title))
            return std::nullopt;
        *losses[n] = value.value_or(0);
    }
    return fields;
}

bool clsDish_Nutrition_Fields::Modified() const
{
    if (m_cboSection->currentText().trimmed() != m_Loaded.Section)
        return true;
    const double losses[3] = {m_Loaded.Losses.P, m_Loaded.Losses.F, m_Loaded.Losses.C};
    for (int n = 0; n < 3; ++n) {
        const Number_Check check = m_Loss[n]->Check();
        // A blank box has neither value nor refusal and counts as 0; refused text counts as -1,
        // which no percentage equals. With 5 stored, "abc" gives -1 and so a change; with 0
        // stored, a blank box gives none.
        if (check.Value.value_or(check.Refusal.isEmpty() ? 0 : -1) != losses[n])
            return true;
    }
    return false;
}

bool clsDish_Nutrition_Fields::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const double losses[3] = {m_Loaded.Losses.P, m_Loaded.Losses.F, m_Loaded.Losses.C};
        for (int n = 0; n < 3; ++n)
            if (watched == m_Loss[n]) {
                m_Loss[n]->setText(Shown_Percent(losses[n]));
                // true ends the key here; passed on, Esc would also reach the widgets around the
                // box.
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

void clsDish_Nutrition_Fields::Preset_Chosen(int index)
{
    if (index < 0 || index >= m_Presets.size())
        return;
    const clsLosses& losses = m_Presets[index].Losses;
    const double values[3] = {losses.P, losses.F, losses.C};
    for (int n = 0; n < 3; ++n)
        m_Loss[n]->setText(Shown_Percent(values[n]));
}

// The losses are checked before the name is asked for, so a bad number does not cost the user a
// typed name.
void clsDish_Nutrition_Fields::Remember_Preset()
{
    clsLoss_Preset preset;
    for (int n = 0; n < 3; ++n) {
        std::optional<double> value;
        if (!m_Loss[n]->Take(value, Title))
            return;
        (n == 0 ? preset.Losses.P : n == 1 ? preset.Losses.F : preset.Losses.C) = value.value_or(0);
    }
    const QString typed = Input_Box(QStringLiteral("Имя набора потерь:"), Title, m_cboPreset->currentText());
    const Name_Check name = Check_Name(typed, QStringLiteral("Имя набора потерь"));
    // A blank answer ends quietly; it is tested ahead of the refusal so that no message about the
    // name follows.
    if (typed.trimmed().isEmpty())
        return;
    if (!name.Refusal.isEmpty()) {
        Msg_Box(name.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, Title);
        return;
    }
    preset.Name = name.Name;
    // Read afresh, because the whole list is written back and m_Presets is only as recent as the
    // last Fill_Presets.
    QList<clsLoss_Preset> presets = Load_Loss_Presets();
    bool replaced = false;
    for (clsLoss_Preset& stored : presets)
        if (Same_Name(stored.Name, preset.Name)) {
            stored = preset;
            replaced = true;
        }
    if (!replaced)
        presets << preset;
    Store_Loss_Presets(presets);
    Fill_Presets();
    m_cboPreset->setCurrentIndex(m_cboPreset->findText(preset.Name));
}
