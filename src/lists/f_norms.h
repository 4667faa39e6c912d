#pragma once

#include "controls/child_window.h"
#include "nutrition/nutrition_store.h"

#include <QList>

class QLineEdit;
class QListWidget;
class QPushButton;
class clsNumber_Edit;

// The window "Нормы питания": the norms of energy and nutrients per age group and meal ("День"
// for the whole day) that the menu window measures meals and days against, the defaults until
// the user stores others. The list on the left shows each norm; its fields on the right are
// edited (the numbers through the number editor) and the whole list is stored with
// "Запомнить", after every field is checked; "Добавить" adds a norm after the selected one,
// "Удалить" removes the selected one, "По умолчанию" puts the defaults back (stored with
// "Запомнить" too). Closing with changes not stored asks whether to store them.
class fNorms : public clsChild_Window
{
    Q_OBJECT
public:
    explicit fNorms(QWidget* parent = nullptr);

    static const QString Caption;

    // The norms as the window holds them (the selected one as its fields show it).
    const QList<clsNorm_Row>& Norms() const { return m_Norms; }
    // Stores the norms; false when a field is refused (said, the focus on it) or nothing stored.
    bool Store();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build_Controls();
    void Show_List(int select);
    void Show_Norm(int row);
    // The fields into the selected norm; false after the refusal of a field.
    bool Take_Fields();
    void Add_Norm();
    void Delete_Norm();
    bool Changed() const;

    QListWidget* m_lstNorms = nullptr;
    QLineEdit* m_txtGroup = nullptr;
    QLineEdit* m_txtMeal = nullptr;
    clsNumber_Edit* m_Numbers[4] = {};
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdDel = nullptr;
    QPushButton* m_cmdDefaults = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QList<clsNorm_Row> m_Norms;
    QList<clsNorm_Row> m_Stored;
    int m_Shown = -1;
};
