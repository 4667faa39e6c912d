/*
 * Sums portions, cost and sales over the workspace's dishes and ties the portions field to the
 * dish selected in the menu tree. A selection outside a rebuild runs Refresh, which finds the
 * dish's header by the node key, keeps it in m_Dish and keeps the text shown in m_Shown. When
 * editing ends, Take_Portions compares the field with m_Shown, writes a changed count into that
 * header and has the tree rebuilt. The rebuild in turn brings the totals up to date through
 * Show_Totals.
 */
#include "menu/menu_portions.h"

#include "controls/guard.h"
#include "controls/number_edit.h"
#include "controls/tree_adapter.h"
#include "menu/menu_navigation.h"
#include "menu/menu_tree_view.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "widgets/menu_keys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTreeWidgetItem>

#include <cmath>

namespace {

constexpr const char* Module = "frmMenu";

const QString Field = QStringLiteral("Порций");

// Rounds to two decimals: 12.346 becomes 1234.6, then 1235, then 12.35.
double Kopecks(double sum) { return std::round(sum * 100) / 100; }

// Adds to what `totals` already holds, so the day's figures can be gathered variant by variant in
// one structure.
void Add_Variant(int variant, clsPortion_Totals& totals)
{
    if (!Variant_Dishes.Has(variant))
        return;
    for (const auto& entry : *Variant_Dishes(variant)->colBludo()) {
        const auto header = entry->clsProds();
        if (header->Portions <= 0)
            continue;
        // The header's ID holds the dish's slot number as text, and the cost is looked up by that
        // slot.
        const double cost = Bludo_Cost(header->ID.trimmed().toInt());
        totals.Portions += header->Portions;
        totals.Cost += header->Portions * cost;
        // The price is rounded before it is multiplied, so the sum matches portions sold at the
        // printed price: 100 portions at 12.346 give 100 × 12.35 = 1235.00, not 1234.60. The cost
        // above stays unrounded.
        totals.Sales += header->Portions * Kopecks(Current_Price(cost, header->SV));
    }
}

// The header of the dish a menu-tree key names; nothing for any other node.
std::shared_ptr<clsProds> Dish_Of_Key(const QString& key)
{
    if (!isBl(key))
        return nullptr;
    const int variant = FIndex(key);
    if (!Variant_Dishes.Has(variant))
        return nullptr;
    // A dish key carries the variant as its first index and the slot as its second; the slot is
    // matched against the header IDs of that variant only.
    const int slot = SIndex(key);
    for (const auto& entry : *Variant_Dishes(variant)->colBludo())
        if (entry->clsProds()->ID.trimmed().toInt() == slot)
            return entry->clsProds();
    return nullptr;
}

// Zero is shown as a blank field, the same form in which Take_Portions accepts it.
QString Portions_Text(int portions) { return portions > 0 ? QString::number(portions) : QString(); }

}

clsElided_Label::clsElided_Label(QWidget* parent) : QLabel(parent) {}

QSize clsElided_Label::sizeHint() const
{
    // A plain label asks for the width of its whole text, which would keep the layout from
    // shrinking it; four average characters let it be squeezed.
    return {fontMetrics().averageCharWidth() * 4, QLabel::sizeHint().height()};
}

QSize clsElided_Label::minimumSizeHint() const { return sizeHint(); }

void clsElided_Label::paintEvent(QPaintEvent*)
{
    // The text is cut at each painting, so it follows the label's width while text() stays whole.
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

clsPortion_Totals Variant_Portion_Totals(int variant)
{
    clsPortion_Totals totals;
    Add_Variant(variant, totals);
    return totals;
}

clsPortion_Totals Day_Portion_Totals()
{
    clsPortion_Totals totals;
    // Variants are numbered from 1; those without dishes add nothing.
    for (int j = 1; j <= int(Menu_Variants.size()); ++j)
        Add_Variant(j, totals);
    return totals;
}

QString Portion_Totals_Text(const QString& label, const clsPortion_Totals& totals)
{
    return QStringLiteral("%1: порций %2, себестоимость %3, продажа %4")
        .arg(label, QString::number(totals.Portions), Price_Text(totals.Cost), Price_Text(totals.Sales));
}

clsMenu_Portions::clsMenu_Portions(clsMenu_Tree_View* tree, clsNumber_Edit* txtPortions, QLabel* lblVariant,
                                   QLabel* lblDay, std::function<void()> changed)
    : QObject(tree), m_Tree(tree), m_txtPortions(txtPortions), m_lblVariant(lblVariant), m_lblDay(lblDay),
      m_Changed(std::move(changed))
{
    setObjectName(QStringLiteral("Menu_Portions"));
    m_txtPortions->Set_Blank_Allowed(true);
    connect(m_Tree->Tree(), &clsTree_Adapter::Selection_Changed, this, [this](QTreeWidgetItem*) {
        // While the tree is being built its selection changes are passing ones, so the field does
        // not follow them.
        if (!m_Tree->Tree_Building())
            Refresh();
    });
    // The selection is made again after a rebuild, and with it the field; the totals at once.
    connect(m_Tree, &clsMenu_Tree_View::Rebuilt, this, [this] { Guarded(Module, "Show_Totals", [this] { Show_Totals(); }); });
    connect(m_txtPortions, &QLineEdit::editingFinished, this, [this] { Take_Portions(); });
    m_txtPortions->installEventFilter(this);
    Refresh();
}

bool clsMenu_Portions::eventFilter(QObject* watched, QEvent* event)
{
    // Esc gives back what the dish holds.
    if (watched == m_txtPortions && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The field now equals m_Shown, so leaving it afterwards stores nothing. Returning true
        // keeps the key from going any further.
        m_txtPortions->setText(m_Shown);
        return true;
    }
    return false;
}

int clsMenu_Portions::Selected_Variant() const
{
    const QString key = m_Tree->Selected_Key();
    // 0 is no variant's number, so for any other node Show_Totals blanks the variant's line.
    return isBl(key) || isMMenu(key) || isSMenu(key) ? FIndex(key) : 0;
}

void clsMenu_Portions::Refresh()
{
    Guarded(Module, "Show_Portions", [this] {
        // The header is held by shared pointer, so it stays alive for Take_Portions even if the
        // menu lets go of it.
        m_Dish = Dish_Of_Key(m_Tree->Selected_Key());
        m_Shown = m_Dish ? Portions_Text(m_Dish->Portions) : QString();
        m_txtPortions->setText(m_Shown);
        m_txtPortions->setEnabled(m_Dish != nullptr);
        Show_Totals();
    });
}

void clsMenu_Portions::Show_Totals()
{
    const int variant = Selected_Variant();
    const bool known = variant >= 1 && variant <= int(Menu_Variants.size());
    m_lblVariant->setText(
        known ? Portion_Totals_Text(Menu_Variants[std::size_t(variant - 1)].Name, Variant_Portion_Totals(variant))
              : QString());
    m_lblVariant->setToolTip(m_lblVariant->text());
    m_lblDay->setText(Portion_Totals_Text(QStringLiteral("День"), Day_Portion_Totals()));
    m_lblDay->setToolTip(m_lblDay->text());
}

void clsMenu_Portions::Take_Portions()
{
    // The refusal's box takes the focus, which ends the editing once more.
    if (m_Taking || !m_Dish || m_txtPortions->text() == m_Shown)
        return;
    m_Taking = true;
    // Clears the flag on every way out, the early return and an exception included; a flag left
    // set would make the field ignore all later input.
    struct clsDone
    {
        bool& Flag;
        ~clsDone() { Flag = false; }
    } done{m_Taking};
    std::optional<double> value;
    if (!m_txtPortions->Take(value, Menu_Caption)) {
        m_txtPortions->setText(m_Shown);
        return;
    }
    // The count is stored before the rebuild because the totals shown when the tree is rebuilt are
    // summed from the headers.
    m_Dish->Portions = value ? int(*value) : 0;
    m_Tree->Generate_Keeping_Selection();
    if (m_Changed)
        m_Changed();
}
