/*
 * Asks the user for one delivery of a product and hands it to a callback that stores it. The
 * constructor fills the supplier and unit lists from what the caller passes and preselects the
 * caller's choices. OK runs Store, which checks both lists, takes the numbers in turn and accepts
 * the dialog only when the callback returns true; otherwise it stays open.
 */
#include "products/delivery_dialog.h"

#include "controls/date_picker.h"
#include "controls/number_edit.h"
#include "model/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString clsDelivery_Dialog::Title = QStringLiteral("Поставка");

namespace {

QComboBox* Make_List(QWidget* parent, const char* name, const QList<clsNamed_Row>& rows, qlonglong chosen)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    int index = -1;
    for (const clsNamed_Row& row : rows) {
        // The count before the row is added is the index it will get: for IDs 4, 7, 9 and 7
        // chosen, the index is 1. The first match wins if an ID occurs twice.
        if (index < 0 && row.ID == chosen)
            index = list->count();
        list->addItem(row.Name, row.ID);
    }
    // A chosen ID that is not among the rows falls back to the first row. Only an empty list keeps
    // -1, which Store then refuses.
    list->setCurrentIndex(index < 0 && !rows.isEmpty() ? 0 : index);
    return list;
}

clsNumber_Edit* Make_Number_Box(QWidget* parent, const char* name, Number_Kind kind, const QString& field)
{
    auto* box = new clsNumber_Edit(kind, field, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Focus moves after the message box is closed, so that the user lands on the field to be
// corrected.
void Refuse(const QString& text, QWidget* focus)
{
    Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, clsDelivery_Dialog::Title);
    focus->setFocus();
}

}

clsDelivery_Dialog::clsDelivery_Dialog(qlonglong product_code, const QList<clsNamed_Row>& suppliers,
                                       const QList<clsNamed_Row>& units, qlonglong supplier, qlonglong unit,
                                       std::function<bool(const clsDelivery&)> store, QWidget* parent)
    : QDialog(parent), m_Code(product_code), m_Suppliers(suppliers), m_Units(units), m_Store(std::move(store))
{
    setObjectName(QStringLiteral("frmDelivery"));
    setWindowTitle(Title);
    m_cboSupplier = Make_List(this, "cboSupplier", suppliers, supplier);
    m_txtKol = Make_Number_Box(this, "txtKol", Number_Kind::Quantity, QStringLiteral("Количество"));
    m_txtPrice = Make_Number_Box(this, "txtPrice", Number_Kind::Price, QStringLiteral("Цена за 1 ед."));
    m_txtNac = Make_Number_Box(this, "txtNac", Number_Kind::Markup, QStringLiteral("Наценка, %"));
    // The markup may be left blank; Store then records it as 0.
    m_txtNac->Set_Blank_Allowed(true);
    m_dtpDate = new clsDate_Picker(this);
    m_dtpDate->setObjectName(QStringLiteral("dtpDate"));
    m_cboUnit = Make_List(this, "cboUnit", units, unit);
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Поставщик"), m_cboSupplier);
    form->addRow(QStringLiteral("&Количество"), m_txtKol);
    form->addRow(QStringLiteral("&Цена за 1 ед."), m_txtPrice);
    form->addRow(QStringLiteral("&Наценка, %"), m_txtNac);
    form->addRow(QStringLiteral("&Дата поступления"), m_dtpDate);
    form->addRow(QStringLiteral("&Ед.изм."), m_cboUnit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The supplier and the unit are chosen already: the quantity is typed first.
    m_txtKol->setFocus(Qt::OtherFocusReason);

    // OK leads to Store and not to accept, so the dialog cannot close before its input has been
    // checked and stored.
    connect(m_cmdOK, &QPushButton::clicked, this, &clsDelivery_Dialog::Store);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void clsDelivery_Dialog::Store()
{
    if (m_cboSupplier->currentIndex() < 0)
        return Refuse(QStringLiteral("Выберите поставщика"), m_cboSupplier);
    if (m_cboUnit->currentIndex() < 0)
        return Refuse(QStringLiteral("Выберите единицу измерения"), m_cboUnit);
    clsDelivery delivery;
    delivery.Code = m_Code;
    delivery.Supplier = m_cboSupplier->currentData().toLongLong();
    delivery.Unit = m_cboUnit->currentData().toLongLong();
    delivery.Date = m_dtpDate->Value();
    // Each number is read in turn: the first that is missing or refused is said.
    std::optional<double> kol, price, nac;
    // The || stops at the first box that refuses, so the user gets one message at a time. Past
    // this line `kol` and `price` are dereferenced without a test, which relies on their boxes not
    // accepting a blank; only the markup is allowed to be empty.
    if (!m_txtKol->Take(kol, Title) || !m_txtPrice->Take(price, Title) || !m_txtNac->Take(nac, Title))
        return;
    delivery.Kol = *kol;
    delivery.Price = *price;
    delivery.Nac = nac.value_or(0);
    // When the callback returns false the dialog stays open, so the user can correct the input or
    // cancel. The callback must be set, as calling an empty std::function throws.
    if (m_Store(delivery))
        accept();
}
