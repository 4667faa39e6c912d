/*
 * Draws nutrition figures over the menu tree at paint time and exports such figures as the daily
 * menu file. Decorate works out the figures, keeps the tree's nodes and calls Mark, which fills
 * the table of marks by node key and the day's line. The delegate and Shown_Text then find a
 * node's mark through Mark_Of, so the items themselves are never changed. Choosing another sale
 * point runs Mark alone, over the figures and nodes kept from the last Decorate. Export_Site_Menu
 * reads the figures afresh and leaves the shown state as it is.
 */
#include "menu/menu_nutrition_view.h"

#include "controls/guard.h"
#include "controls/image_lists.h"
#include "controls/tree_adapter.h"
#include "data/sale_points_store.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "settings/settings_store.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>

namespace {

const QString Site_Title = QStringLiteral("Экспорт меню для сайта");

// Paints each node's text with its mark and tells the mark in its tip; the items' own texts,
// images and tips are left as the tree gave them. The marks are the view's, by node key.
class clsMark_Delegate : public QStyledItemDelegate
{
public:
    clsMark_Delegate(const clsMenu_Nutrition_View* view, QObject* parent) : QStyledItemDelegate(parent), m_View(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call must come first: it fills the option with the item's own text and icon,
        // which the lines below extend or replace for this painting only.
        QStyledItemDelegate::initStyleOption(option, index);
        const QString key = index.data(Qt::UserRole).toString();
        const clsNutrition_Mark* mark = m_View->Mark_Of(key);
        if (!mark)
            return;
        option->text = Marked_Node_Text(key, option->text, *mark);
        // The key prefix limits the icon to dishes; a variant whose mark is incomplete keeps its
        // own icon.
        if (mark->Incomplete && key.startsWith(QLatin1String("blu")))
            option->icon = Image_Of(imlMainV(), Menu_Icon_No_Price);
        if (mark->Outside_Norm)
            option->palette.setColor(QPalette::Text, QColor(0xb0, 0x00, 0x00));
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        const clsNutrition_Mark* mark = m_View->Mark_Of(index.data(Qt::UserRole).toString());
        // Other help events, and nodes whose mark has no tip, go to the base class, which shows
        // the item's own tip.
        if (event->type() != QEvent::ToolTip || !mark || mark->Tip.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString own = index.data(Qt::ToolTipRole).toString();
        QToolTip::showText(event->globalPos(), own.isEmpty() ? mark->Tip : own + u'\n' + mark->Tip, view);
        return true;
    }

private:
    // Not owned; it must be alive whenever the tree paints or asks for a tip.
    const clsMenu_Nutrition_View* m_View;
};

}

QString Site_Menu_Folder()
{
    return Reg_Get_Section(QStringLiteral("Nutrition"), QStringLiteral("Site_Folder"),
                           QDir(Bases_Dir).filePath(QStringLiteral("Меню для сайта")));
}

clsMenu_Nutrition_View::clsMenu_Nutrition_View(QTreeWidget* trvMenu, QLabel* day_label, QComboBox* cboReal)
    : QObject(day_label), m_Day_Label(day_label), m_cboReal(cboReal)
{
    setObjectName(QStringLiteral("Menu_Nutrition_View"));
    // A view does not take ownership of its delegate, so the tree is given as the parent that
    // deletes it.
    trvMenu->setItemDelegate(new clsMark_Delegate(this, trvMenu));
    // Another sale point may be of another age group: the shares of the norm are worked out
    // again for the tree as it is.
    connect(cboReal, &QComboBox::currentIndexChanged, this, [this, trvMenu] {
        // The norms' generation does not change with the sale point, so this flag is what makes
        // Mark read the age group again.
        m_Norms_Read = false;
        Guarded("frmMenu", "Menu_Nutrition", [this] { Mark(); });
        // The marks are not item data, so the tree gets no signal that they changed and must be
        // told to repaint.
        trvMenu->viewport()->update();
    });
}

const clsNutrition_Mark* clsMenu_Nutrition_View::Mark_Of(const QString& key) const
{
    // The pointer leads into m_Marks and holds only until Decorate or Mark replaces the table; do
    // not keep it.
    const auto found = m_Marks.constFind(key);
    return found == m_Marks.cend() ? nullptr : &found.value();
}

QString clsMenu_Nutrition_View::Shown_Text(const QTreeWidgetItem* item) const
{
    const QString key = clsTree_Adapter::Node_Key(item);
    const clsNutrition_Mark* mark = Mark_Of(key);
    return mark ? Marked_Node_Text(key, item->text(0), *mark) : item->text(0);
}

qlonglong clsMenu_Nutrition_View::Selected_Sale_Point() const
{
    if (!m_cboReal || m_cboReal->currentIndex() < 0)
        return -1;
    const QList<Sale_Point_Row> points = Read_Sale_Point_Rows();
    // The list's row is used as an index into the rows just read, so cboReal must list the sale
    // points in the same order. A row past their end gives -1.
    const int i = m_cboReal->currentIndex();
    return i < points.size() ? points[i].ID : -1;
}

void clsMenu_Nutrition_View::Decorate(const clsMenu_Tree& tree)
{
    // A reading that fails leaves no marks of another tree behind.
    m_Marks.clear();
    m_Tree_Nodes = {};
    if (m_Day_Label)
        m_Day_Label->clear();
    // If this throws, m_Last keeps the earlier figures while the node list stays empty, so a later
    // change of sale point marks nothing.
    m_Last = Menu_Nutrition(&m_Last);
    m_Tree_Nodes = tree;
    Mark();
}

void clsMenu_Nutrition_View::Mark()
{
    // The sale point's age group and the norms are read again when either may have changed.
    if (!m_Norms_Read || m_Norms_Generation != Norms_Generation()) {
        m_Norms_Generation = Norms_Generation();
        const qlonglong sale_point = Selected_Sale_Point();
        m_Age_Group = sale_point >= 0 ? Read_School(sale_point).Age_Group : QString();
        // Without a sale point or an age group the norms are left empty and are not loaded.
        m_Norms = m_Age_Group.isEmpty() ? QList<clsNorm_Row>() : Load_Norms();
        m_Norms_Read = true;
    }
    m_Marks = Menu_Nutrition_Marks(m_Tree_Nodes, m_Last, m_Norms, m_Age_Group);
    if (m_Day_Label) {
        const QString text = Day_Nutrition_Text(m_Last, m_Norms, m_Age_Group);
        m_Day_Label->setToolTip(text);
        // The text is cut to the label's present width, taken as at least 1 for a label not laid
        // out yet; the tooltip holds it whole.
        m_Day_Label->setText(m_Day_Label->fontMetrics().elidedText(text, Qt::ElideRight, std::max(m_Day_Label->width(), 1)));
    }
}

QString clsMenu_Nutrition_View::Export_Site_Menu(const QDate& date, qlonglong sale_point, const QString& sale_point_name)
{
    // No earlier figures are passed, so nothing is carried over from the tree's last rebuild.
    const clsMenu_Nutrition nutrition = Menu_Nutrition();
    const clsDaily_Menu menu = Daily_Menu(nutrition, date, Read_School(sale_point), sale_point_name);
    if (menu.Rows.empty()) {
        Msg_Box(QStringLiteral("В меню нет блюд"), Msg_Buttons::OK, Msg_Icon::Exclamation, Site_Title);
        return {};
    }
    const QString folder = Site_Menu_Folder();
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw clsError(0, QStringLiteral("Папку «%1» не удалось создать.").arg(folder));
    const QString path = QDir(folder).filePath(Daily_File_Name(date));
    Write_Daily_Menu_File(path, menu);
    Msg_Box(QStringLiteral("Меню для сайта записано в файл\n%1").arg(QDir::toNativeSeparators(path)), Msg_Buttons::OK,
            Msg_Icon::Information, Site_Title);
    return path;
}
