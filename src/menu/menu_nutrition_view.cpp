#include "menu/menu_nutrition_view.h"

#include "data/sale_points_store.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "settings/settings_store.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>

namespace {

const QString Site_Title = QStringLiteral("Экспорт меню для сайта");

}

QString Site_Menu_Folder()
{
    return Reg_Get_Section(QStringLiteral("Nutrition"), QStringLiteral("Site_Folder"),
                           QDir(Bases_Dir).filePath(QStringLiteral("Меню для сайта")));
}

clsMenu_Nutrition_View::clsMenu_Nutrition_View(QLabel* day_label, QComboBox* cboReal)
    : QObject(day_label), m_Day_Label(day_label), m_cboReal(cboReal)
{
    setObjectName(QStringLiteral("Menu_Nutrition_View"));
}

qlonglong clsMenu_Nutrition_View::Selected_Sale_Point() const
{
    if (!m_cboReal || m_cboReal->currentIndex() < 0)
        return -1;
    const QList<Sale_Point_Row> points = Read_Sale_Point_Rows();
    const int i = m_cboReal->currentIndex();
    return i < points.size() ? points[i].ID : -1;
}

void clsMenu_Nutrition_View::Decorate(clsMenu_Tree& tree)
{
    if (m_Day_Label)
        m_Day_Label->clear();
    const clsMenu_Nutrition nutrition = Menu_Nutrition();
    const qlonglong sale_point = Selected_Sale_Point();
    const QString age_group = sale_point >= 0 ? Read_School(sale_point).Age_Group : QString();
    const QList<clsNorm_Row> norms = age_group.isEmpty() ? QList<clsNorm_Row>() : Load_Norms();
    Add_Menu_Nutrition(tree, nutrition, norms, age_group);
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
