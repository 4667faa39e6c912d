#include "menu/menu_nutrition_view.h"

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

// The mark of a node, kept beside its own text and tip.
constexpr int Mark_Text_Role = Qt::UserRole + 20;
constexpr int Mark_Tip_Role = Qt::UserRole + 21;
constexpr int Mark_Incomplete_Role = Qt::UserRole + 22;
constexpr int Mark_Outside_Role = Qt::UserRole + 23;

// Paints each node's text with its mark and tells the mark in its tip; the items' own texts,
// images and tips are left as the tree gave them.
class clsMark_Delegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString mark = index.data(Mark_Text_Role).toString();
        if (mark.isEmpty())
            return;
        const QString key = index.data(Qt::UserRole).toString();
        option->text = Marked_Node_Text(key, option->text, {mark, {}, false, false});
        if (index.data(Mark_Incomplete_Role).toBool() && key.startsWith(QLatin1String("blu")))
            option->icon = Image_Of(imlMainV(), Menu_Icon_No_Price);
        if (index.data(Mark_Outside_Role).toBool())
            option->palette.setColor(QPalette::Text, QColor(0xb0, 0x00, 0x00));
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        const QString tip = index.data(Mark_Tip_Role).toString();
        if (event->type() != QEvent::ToolTip || tip.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString own = index.data(Qt::ToolTipRole).toString();
        QToolTip::showText(event->globalPos(), own.isEmpty() ? tip : own + u'\n' + tip, view);
        return true;
    }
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
    trvMenu->setItemDelegate(new clsMark_Delegate(trvMenu));
}

clsNutrition_Mark clsMenu_Nutrition_View::Mark_Of(const QTreeWidgetItem* item)
{
    return {item->data(0, Mark_Text_Role).toString(), item->data(0, Mark_Tip_Role).toString(),
            item->data(0, Mark_Incomplete_Role).toBool(), item->data(0, Mark_Outside_Role).toBool()};
}

QString clsMenu_Nutrition_View::Shown_Text(const QTreeWidgetItem* item)
{
    return Marked_Node_Text(clsTree_Adapter::Node_Key(item), item->text(0), Mark_Of(item));
}

qlonglong clsMenu_Nutrition_View::Selected_Sale_Point() const
{
    if (!m_cboReal || m_cboReal->currentIndex() < 0)
        return -1;
    const QList<Sale_Point_Row> points = Read_Sale_Point_Rows();
    const int i = m_cboReal->currentIndex();
    return i < points.size() ? points[i].ID : -1;
}

void clsMenu_Nutrition_View::Decorate(const clsMenu_Tree& tree, const QList<QTreeWidgetItem*>& items)
{
    if (m_Day_Label)
        m_Day_Label->clear();
    const clsMenu_Nutrition nutrition = Menu_Nutrition();
    const qlonglong sale_point = Selected_Sale_Point();
    const QString age_group = sale_point >= 0 ? Read_School(sale_point).Age_Group : QString();
    const QList<clsNorm_Row> norms = age_group.isEmpty() ? QList<clsNorm_Row>() : Load_Norms();
    const auto marks = Menu_Nutrition_Marks(tree, nutrition, norms, age_group);
    for (qsizetype i = 0; i < items.size() && i < qsizetype(tree.Nodes.size()); ++i) {
        const auto found = marks.find(tree.Nodes[std::size_t(i)].Key);
        if (found == marks.end())
            continue;
        items[i]->setData(0, Mark_Text_Role, found->second.Text);
        items[i]->setData(0, Mark_Tip_Role, found->second.Tip);
        items[i]->setData(0, Mark_Incomplete_Role, found->second.Incomplete);
        items[i]->setData(0, Mark_Outside_Role, found->second.Outside_Norm);
    }
    if (m_Day_Label) {
        const QString text = Day_Nutrition_Text(nutrition, norms, age_group);
        m_Day_Label->setToolTip(text);
        m_Day_Label->setText(m_Day_Label->fontMetrics().elidedText(text, Qt::ElideRight, std::max(m_Day_Label->width(), 1)));
    }
}

QString clsMenu_Nutrition_View::Export_Site_Menu(const QDate& date, qlonglong sale_point, const QString& sale_point_name)
{
    const clsMenu_Nutrition nutrition = Menu_Nutrition();
    const clsDaily_Menu menu = Daily_Menu(nutrition, date, Read_School(sale_point), sale_point_name);
    if (menu.Rows.empty()) {
        Msg_Box(QStringLiteral("В меню нет блюд"), Msg_Buttons::OK, Msg_Icon::Exclamation, Site_Title);
        return {};
    }
    const QString folder = Site_Menu_Folder();
    if (!QDir().mkpath(folder))
        throw clsError(0, QStringLiteral("Папку «%1» не удалось создать.").arg(folder));
    const QString path = QDir(folder).filePath(Daily_File_Name(date));
    Write_Daily_Menu_File(path, menu);
    Msg_Box(QStringLiteral("Меню для сайта записано в файл\n%1").arg(QDir::toNativeSeparators(path)), Msg_Buttons::OK,
            Msg_Icon::Information, Site_Title);
    return path;
}
