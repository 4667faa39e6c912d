#pragma once

#include "lists/name_list_window.h"
#include "data/sale_points_store.h"

#include <QList>

class QPushButton;

#include <optional>

// The sale-points window "Точки реализации": the sale points of the costing database in
// stored order, each shown by its name or "(без имени)". Renaming, deleting and adding act on
// the sale point of the entry by its "ID" and store at once; every change is told to the open
// windows (clsList_Changes::Sale_Points_Changed).
class fReal : public clsName_List_Window
{
    Q_OBJECT
public:
    explicit fReal(QWidget* parent = nullptr);

    static const QString Caption;
    // The text of an entry whose sale point has no name.
    static const QString No_Name;

    QListWidget* lReal() const { return List(); }
    QPushButton* School_Button() const { return m_cmdSchool; }
    // The sale point of each entry, in list order.
    const QList<Sale_Point_Row>& Rows() const { return m_Rows; }

    // Fills the list anew from the table and selects the first entry.
    void Load_List();

protected:
    void Rename_Entry(int entry) override;
    void Delete_Entry(int entry) override;
    void Add_Entry() override;

private:
    // The prompt's answer as a sale point's name by the rules of names, or nothing: for an
    // emptied prompt, or after the refusal of a name refused or that another sale point of the
    // table has (letter case aside); `except` is the "ID" of the sale point being renamed, -1
    // when one is added.
    std::optional<QString> Checked_Name(const QString& answer, qlonglong except);
    // Says that the entry's sale point is gone and shows the table as it is now.
    void Gone(const QString& text);

    // "Школа…": the selected sale point as the daily menu file names it (school, department)
    // and the age group of its norms, asked one after the other; an emptied school takes the
    // sale point's own name.
    void School_Command();

    QList<Sale_Point_Row> m_Rows;
    QPushButton* m_cmdSchool = nullptr;
};
