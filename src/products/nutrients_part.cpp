/*
 * Shows and stores the four nutrient figures of one product. Show reads them into m_Stored, and
 * Show_Values writes the fields from it. Leaving a field or pressing Enter calls Take, which
 * stores the set with that one figure changed and then calls Show, so m_Stored follows the store
 * and not the typing. Show must have been given a code of 0 or more before Take stores anything.
 */
#include "products/nutrients_part.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "model/messages.h"
#include "nutrition/nutrition_figures.h"
#include "recipe_editor/frm_nutrient_import.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace {

constexpr const char* Module = "frmProdNew";

struct clsField_Def
{
    const char* Name;
    const char* Caption;
    const char* Field;
    Number_Kind Kind;
};
// The order is shared with the switch in Value() and with m_Fields: the index n means the same
// figure in all three. Energy must stay at 3, which the code below uses directly.
const clsField_Def Defs[4] = {{"txtProtein", "&Белки, г", "Белки", Number_Kind::Nutrient},
                              {"txtFat", "&Жиры, г", "Жиры", Number_Kind::Nutrient},
                              {"txtCarb", "&Углеводы, г", "Углеводы", Number_Kind::Nutrient},
                              {"txtKcal", "Энер&гия, ккал", "Энергия", Number_Kind::Energy}};

// Returns a reference so that Take can write through it as well as read. An index other than 0, 1
// or 2 gives the energy.
std::optional<double>& Value(clsProduct_Nutrients& values, int n)
{
    switch (n) {
    case 0: return values.P;
    case 1: return values.F;
    case 2: return values.C;
    default: return values.Kcal;
    }
}

// Take compares a field's text with this result to see whether anything was typed, so the fields
// must be filled through it too. Group separators are left out: 1234.5 becomes "1234,5".
QString Shown(const std::optional<double>& value)
{
    if (!value)
        return {};
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(*value, 'g', 10);
}

}

clsNutrients_Part::clsNutrients_Part(QWidget* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Nutrients_Part"));
    m_Panel = new QWidget(parent);
    m_Panel->setObjectName(QStringLiteral("fraNutrients"));
    // Two fields a line, so that the panel fits under the grids of the narrowest window.
    auto* layout = new QGridLayout(m_Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(2);
    layout->addWidget(Make_Label(m_Panel, "lblNutrients", QStringLiteral("Пищевая ценность 100 г съедобной части")), 0, 0, 1, 5);
    for (int n = 0; n < 4; ++n) {
        const clsField_Def& def = Defs[n];
        m_Fields[n] = new clsNumber_Edit(def.Kind, QString::fromUtf8(def.Field), m_Panel);
        m_Fields[n]->setObjectName(QString::fromLatin1(def.Name));
        m_Fields[n]->Set_Blank_Allowed(true);
        m_Fields[n]->setMinimumWidth(m_Fields[n]->fontMetrics().horizontalAdvance(QStringLiteral("000,0")) + 12);
        QLabel* caption = Make_Label(m_Panel, "", QString::fromUtf8(def.Caption), m_Fields[n]);
        // The label is named after its field: "txtFat" loses its first three letters and gives
        // "lblFat".
        caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(def.Name).mid(3));
        layout->addWidget(caption, 1 + n / 2, (n % 2) * 2);
        layout->addWidget(m_Fields[n], 1 + n / 2, (n % 2) * 2 + 1);
        // Qt sends this signal on Enter and again when the field is left; the second finds the
        // text equal to the stored value and does nothing.
        connect(m_Fields[n], &QLineEdit::editingFinished, this, [this, n] { Take(n); });
        m_Fields[n]->installEventFilter(this);
    }
    m_Fields[3]->setToolTip(QStringLiteral("Пусто: энергия расчётная, 4·Б + 9·Ж + 4·У"));
    m_lblWorked = Make_Label(m_Panel, "lblKcalWorked", QStringLiteral("расчётная"));
    m_lblWorked->setToolTip(m_Fields[3]->toolTip());
    // The fields keep their places whether the note is shown or not.
    QSizePolicy keep = m_lblWorked->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_lblWorked->setSizePolicy(keep);
    layout->addWidget(m_lblWorked, 2, 4);
    // Beside the fields and no taller than they are, so that the window's least height stays.
    QPushButton* import = Make_Button(m_Panel, "cmdNutrientImport", QStringLiteral("Импорт..."),
                                      QStringLiteral("Записать пищевую ценность продуктов из таблицы .xlsx, .ods или .csv"));
    import->setMaximumHeight(m_Fields[0]->sizeHint().height());
    layout->addWidget(import, 1, 4);
    connect(import, &QPushButton::clicked, this, [this] { Import_File(); });
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    // Comes last because it writes to the fields and to m_lblWorked, which must exist by then.
    Show_Values();
}

void clsNutrients_Part::Import_File()
{
    Guarded(Module, "cmdNutrientImport_Click", [this] {
        auto* dialog = new frmNutrient_Import(m_Panel->window());
        // m_Code is read when the dialog closes, so the product shown at that moment is refreshed,
        // even if it is not the one shown when the import began.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The product shown may be one of the file's.
        connect(dialog, &QDialog::finished, this, [this] { Guarded(Module, "Nutrient_Import", [this] { Show(m_Code); }); });
        dialog->open();
        const QString path = Choose_File(frmNutrient_Import::Title, QString(), File_Kind::Table_To_Read);
        // With no file chosen the dialog stays open, empty.
        if (!path.isEmpty())
            dialog->Open_File(path);
    });
}

void clsNutrients_Part::Show(qlonglong code)
{
    m_Code = code;
    m_Stored = code >= 0 ? Read_Product_Nutrients(code) : clsProduct_Nutrients{};
    Show_Values();
}

// Returning true stops Esc here, so that it does not also act on the window. The restored text
// equals the stored value, and leaving the field afterwards stores nothing.
bool clsNutrients_Part::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        for (int n = 0; n < 4; ++n)
            if (watched == m_Fields[n]) {
                m_Fields[n]->setText(Shown(Value(m_Stored, n)));
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

void clsNutrients_Part::Set_Enabled(bool enabled) { m_Panel->setEnabled(enabled); }

void clsNutrients_Part::Show_Values()
{
    for (int n = 0; n < 4; ++n)
        m_Fields[n]->setText(Shown(Value(m_Stored, n)));
    // The worked-out energy in grey where none is given, from the three when they are.
    const std::optional<clsNutrients> nutrients = m_Stored.Nutrients();
    const bool worked = !m_Stored.Kcal && nutrients;
    // Rounded to one decimal: 1.23 g of proteins, 1 g of fats and 1 g of carbohydrates give 4.92 +
    // 9 + 4 = 17.92, shown as 17,9. As placeholder text it leaves the field blank, so it is not
    // stored as a given energy.
    m_Fields[3]->setPlaceholderText(worked ? Shown(std::round(nutrients->Worked_Out_Kcal() * 10) / 10) : QString());
    m_lblWorked->setVisible(worked);
}

void clsNutrients_Part::Take(int n)
{
    // m_Taking stops a second run while the first is at work: a message box takes the focus from
    // the field, which can send editingFinished again.
    if (m_Taking || m_Code < 0 || m_Fields[n]->text() == Shown(Value(m_Stored, n)))
        return;
    m_Taking = true;
    Guarded(Module, "Store_Nutrients", [&] {
        std::optional<double> value;
        // This return leaves only the lambda, so m_Taking is still reset below.
        if (!m_Fields[n]->Take(value))
            return;
        // The change is made in a copy; m_Stored keeps the old figures until Show has read the new
        // ones.
        clsProduct_Nutrients values = m_Stored;
        Value(values, n) = value;
        try {
            Store_Product_Nutrients(m_Code, values);
        } catch (const clsError&) {
            Show(m_Code);
            throw;
        }
        Show(m_Code);
    });
    m_Taking = false;
}
