/*
 * Builds the window for exporting a stored requirement: two dates, a sale point, a choice by
 * variants and the export button. The constructor places the controls and fills the list of sale
 * points; a click gathers the values into a request and passes it to Export_Stored_Requirement.
 */
#include "requirement/frm_requirement.h"

#include "controls/control_makers.h"
#include "controls/date_picker.h"
#include "controls/guard.h"
#include "data/sale_points_store.h"
#include "requirement/requirement_command.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr const char* Module = "frmRequirement";

}

frmRequirement::frmRequirement(QWidget* parent) : clsChild_Window(Requirement_Caption, Module, {6300, 2400}, parent)
{
    QWidget* c = Client();
    m_lblFrom = Make_Label(c, "lblFrom", QStringLiteral("&С"));
    m_dtpFrom = new clsDate_Picker(c);
    m_dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    m_lblTo = Make_Label(c, "lblTo", QStringLiteral("&по"));
    m_dtpTo = new clsDate_Picker(c);
    m_dtpTo->setObjectName(QStringLiteral("dtpTo"));
    m_lblReal = Make_Label(c, "lblReal", QStringLiteral("&Точка"));
    m_cboReal = new QComboBox(c);
    m_cboReal->setObjectName(QStringLiteral("cboReal"));
    m_chkVariants = new QCheckBox(QStringLiteral("По &вариантам меню"), c);
    m_chkVariants->setObjectName(QStringLiteral("chkVariants"));
    m_cmdExport = Make_Button(c, "cmdExport", QStringLiteral("&Экспорт"),
                              QStringLiteral("Требование на продукты меню, сохранённых за период"));
    // The buddy gets the focus when the letter marked with & in its label is pressed together with
    // Alt.
    m_lblFrom->setBuddy(m_dtpFrom);
    m_lblTo->setBuddy(m_dtpTo);
    m_lblReal->setBuddy(m_cboReal);

    Place(m_lblFrom, 120, 180);
    Place(m_dtpFrom, 600, 120, 1935, 375);
    Place(m_lblTo, 2700, 180);
    Place(m_dtpTo, 3180, 120, 1935, 375);
    Place(m_lblReal, 120, 690);
    Place(m_cboReal, 1200, 630, 3915, 315);
    Place(m_chkVariants, 120, 1140, 3000, 315);
    Place(m_cmdExport, 3540, 1080, 1575, 375);
    for (QLabel* label : {m_lblFrom, m_lblTo, m_lblReal})
        label->adjustSize();

    // Read once, so that both dates agree even when the window opens at midnight.
    const QDate today = QDate::currentDate();
    m_dtpFrom->Set_Value(today);
    m_dtpTo->Set_Value(today);
    connect(m_cmdExport, &QPushButton::clicked, this, [this] { Guarded(Module, "cmdExport_Click", [this] { Export_Click(); }); });

    Collect_Access_Keys();
    Restore_Geometry();
    // The entry for all points has the ID 0 and is added before the read, so it is in the list
    // even when reading throws.
    Guarded(Module, "Load_Sale_Points", [this] {
        m_cboReal->addItem(QStringLiteral("Все точки"), 0);
        for (const Sale_Point_Row& row : Read_Sale_Point_Rows())
            m_cboReal->addItem(row.Name, row.ID);
    });
    Lay_Out();
}

void frmRequirement::Export_Click()
{
    clsRequirement_Request request;
    request.From = m_dtpFrom->Value();
    request.To = m_dtpTo->Value();
    request.Sale_Point = m_cboReal->currentData().toLongLong();
    // The ID selects the data, while this text is its readable counterpart; 0 gets its own wording
    // instead of the list's caption.
    const QString sale_point = request.Sale_Point == 0 ? QStringLiteral("все точки") : m_cboReal->currentText();
    Export_Stored_Requirement(request, sale_point, m_chkVariants->isChecked());
}
