#pragma once

#include "controls/child_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class clsDate_Picker;

// The window "Требование на продукты": the requirement of the menus stored for a period (from,
// to: today at first) and one sale point or all ("Все точки"), its products summed over the
// days, by variant when "По вариантам меню" is checked; "Экспорт" writes it.
class frmRequirement : public clsChild_Window
{
    Q_OBJECT
public:
    explicit frmRequirement(QWidget* parent = nullptr);

private:
    void Export_Click();

    QLabel* m_lblFrom = nullptr;
    clsDate_Picker* m_dtpFrom = nullptr;
    QLabel* m_lblTo = nullptr;
    clsDate_Picker* m_dtpTo = nullptr;
    QLabel* m_lblReal = nullptr;
    QComboBox* m_cboReal = nullptr;
    QCheckBox* m_chkVariants = nullptr;
    QPushButton* m_cmdExport = nullptr;
};
