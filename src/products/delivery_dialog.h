#pragma once

#include "controls/number_edit.h"
#include "product_base/product_store.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class clsDate_Picker;

// The dialog "Поставка" of the product window: a delivery of the shown product is entered
// (supplier and unit from their lists, chosen at first as in the product's newest delivery;
// quantity, unit price and supplier markup typed as every number field takes them; the
// delivery date, today at first) and stored with "OK" (or Enter). What is typed is checked
// first, field by field: a refusal names the field in a message box and the dialog stays as it
// is, the focus on that field; so does a failed store (which the store function reports
// itself, answering false). The quantity and the price must be given, the markup may be left
// empty (none).
class clsDelivery_Dialog : public QDialog
{
    Q_OBJECT
public:
    // supplier and unit: the "ID"s chosen at first; the first of each list when no row has it.
    clsDelivery_Dialog(qlonglong product_code, const QList<clsNamed_Row>& suppliers, const QList<clsNamed_Row>& units,
                       qlonglong supplier, qlonglong unit, std::function<bool(const clsDelivery&)> store,
                       QWidget* parent = nullptr);

    static const QString Title;

    // Checks what is typed and stores it; the dialog closes once it is stored.
    void Store();

private:
    qlonglong m_Code;
    QList<clsNamed_Row> m_Suppliers;
    QList<clsNamed_Row> m_Units;
    std::function<bool(const clsDelivery&)> m_Store;
    QComboBox* m_cboSupplier = nullptr;
    clsNumber_Edit* m_txtKol = nullptr;
    clsNumber_Edit* m_txtPrice = nullptr;
    clsNumber_Edit* m_txtNac = nullptr;
    clsDate_Picker* m_dtpDate = nullptr;
    QComboBox* m_cboUnit = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
