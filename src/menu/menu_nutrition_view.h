#pragma once

#include "menu/menu_nutrition.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The menu window's part of nutrition: the energy and nutrients in the menu tree, the day's
// line under it (lblNutrition), and the command "Экспорт меню для сайта".
class clsMenu_Nutrition_View : public QObject
{
    Q_OBJECT
public:
    // The menu tree shows the marks beside its nodes' texts (the texts stay as they are);
    // day_label shows the day's totals; cboReal is the sale-point list whose selected sale
    // point gives the age group of the norms.
    clsMenu_Nutrition_View(QTreeWidget* trvMenu, QLabel* day_label, QComboBox* cboReal);

    // Works out the marks of the tree being rebuilt and shows the day's totals.
    void Decorate(const clsMenu_Tree& tree);

    // The mark a node of that key shows; nullptr for none. And the text a node is shown with.
    const clsNutrition_Mark* Mark_Of(const QString& key) const;
    QString Shown_Text(const QTreeWidgetItem* item) const;
    // The figures the tree shows since its last rebuild.
    const clsMenu_Nutrition& Last() const { return m_Last; }

    // Writes the daily menu file of the workspace for that date and sale point into the folder
    // of the setting "Nutrition"/"Site_Folder" (the base folder's "Меню для сайта" by default)
    // and says where; returns its path, empty when nothing was written (no dish: said).
    QString Export_Site_Menu(const QDate& date, qlonglong sale_point, const QString& sale_point_name);

private:
    // The selected sale point's "ID"; -1 when none is selected.
    qlonglong Selected_Sale_Point() const;
    // The marks and the day's line of the tree last decorated, with the norms read again when
    // they may have changed.
    void Mark();

    QPointer<QLabel> m_Day_Label;
    // The figures of the last rebuild, whose unchanged dishes are not read again, and the marks
    // the tree shows, by node key.
    clsMenu_Nutrition m_Last;
    QHash<QString, clsNutrition_Mark> m_Marks;
    clsMenu_Tree m_Tree_Nodes;
    // The selected sale point's age group and its norms, as read last.
    bool m_Norms_Read = false;
    int m_Norms_Generation = -1;
    QString m_Age_Group;
    QList<clsNorm_Row> m_Norms;
    QPointer<QComboBox> m_cboReal;
};

// The folder the daily menu files are written to.
QString Site_Menu_Folder();
