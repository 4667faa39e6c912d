#pragma once

#include "products/product_store.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class clsDate_Picker;

// The dialog "Поставка" of the product window: a delivery of the shown product is entered
// (supplier and unit from their lists, quantity, unit price and supplier markup typed in the
// Russian format, delivery date, today at first) and stored with "OK". What is typed is
// checked first: a refusal is said in a message box and the dialog stays as it is, so does a
// failed store (which the store function reports itself, answering false).
class clsDelivery_Dialog : public QDialog
{
    Q_OBJECT
public:
    clsDelivery_Dialog(qlonglong product_code, const QList<clsNamed_Row>& suppliers, const QList<clsNamed_Row>& units,
                       std::function<bool(const clsDelivery&)> store, QWidget* parent = nullptr);

    static const QString Title;

    QComboBox* cboSupplier() const { return m_cboSupplier; }
    QLineEdit* txtKol() const { return m_txtKol; }
    QLineEdit* txtPrice() const { return m_txtPrice; }
    QLineEdit* txtNac() const { return m_txtNac; }
    clsDate_Picker* dtpDate() const { return m_dtpDate; }
    QComboBox* cboUnit() const { return m_cboUnit; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

    // Checks what is typed and stores it; the dialog closes once it is stored.
    void Store();

private:
    qlonglong m_Code;
    QList<clsNamed_Row> m_Suppliers;
    QList<clsNamed_Row> m_Units;
    std::function<bool(const clsDelivery&)> m_Store;
    QComboBox* m_cboSupplier = nullptr;
    QLineEdit* m_txtKol = nullptr;
    QLineEdit* m_txtPrice = nullptr;
    QLineEdit* m_txtNac = nullptr;
    clsDate_Picker* m_dtpDate = nullptr;
    QComboBox* m_cboUnit = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
