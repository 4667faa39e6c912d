/*
 * Builds a modal form for one delivery and hands the checked result to a store callback. The
 * constructor fills both lists and wires the buttons; Store then reads the controls into a
 * clsDelivery, with lists first and numbers after. At the first refusal it shows a message, puts
 * the focus on the control at fault and returns without calling the callback. The dialog accepts
 * only when the callback answers true, so everything typed survives both a refusal and a failed
 * store.
 */
#include "products/delivery_dialog.h"

#include "controls/control_makers.h"
#include "controls/date_picker.h"
#include "model/error.h"
#include "model/messages.h"
#include "products/key_filters.h"
#include "products/product_figures.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString clsDelivery_Dialog::Title = QStringLiteral("Поставка");

namespace {

QComboBox* Make_List(QWidget* parent, const char* name, const QList<clsNamed_Row>& rows)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const clsNamed_Row& row : rows)
        list->addItem(row.Name, row.ID);
    // With rows, the first is preselected and can be stored without touching the list. Without
    // rows the index is -1, which Store tests for and refuses.
    list->setCurrentIndex(rows.isEmpty() ? -1 : 0);
    return list;
}

QLineEdit* Make_Number_Box(QWidget* parent, const char* name)
{
    QLineEdit* box = Make_Text(parent, name);
    // The filter concerns the keys typed; whether the whole text is a number is settled by
    // Typed_Number in Store.
    Allow_Only(box, Unsigned_Number_Keys);
    return box;
}

// Returns void so that Store can leave with "return Refuse(...)". The focus is set after the
// message box, so that it ends on the control to correct.
void Refuse(const QString& text, QWidget* focus)
{
    Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, clsDelivery_Dialog::Title);
    focus->setFocus();
}

}

clsDelivery_Dialog::clsDelivery_Dialog(qlonglong product_code, const QList<clsNamed_Row>& suppliers,
                                       const QList<clsNamed_Row>& units, std::function<bool(const clsDelivery&)> store,
                                       QWidget* parent)
    : QDialog(parent), m_Code(product_code), m_Suppliers(suppliers), m_Units(units), m_Store(std::move(store))
{
    setObjectName(QStringLiteral("frmDelivery"));
    setWindowTitle(Title);
    m_cboSupplier = Make_List(this, "cboSupplier", suppliers);
    m_txtKol = Make_Number_Box(this, "txtKol");
    m_txtPrice = Make_Number_Box(this, "txtPrice");
    m_txtNac = Make_Number_Box(this, "txtNac");
    m_dtpDate = new clsDate_Picker(this);
    m_dtpDate->setObjectName(QStringLiteral("dtpDate"));
    m_cboUnit = Make_List(this, "cboUnit", units);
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
    // Each number is read in turn: the first that is missing or no number is said.
    const struct
    {
        QLineEdit* Box;
        double* Value;
        const char* Missing;
    } numbers[] = {{m_txtKol, &delivery.Kol, "Укажите количество"},
                   {m_txtPrice, &delivery.Price, "Укажите цену за единицу"},
                   {m_txtNac, &delivery.Nac, nullptr}};
    // A null Missing marks a number that may be left empty and then counts as 0. With "10", "25,5"
    // and an empty markup, the delivery gets Kol 10, Price 25.5 and Nac 0; with an empty price the
    // loop stops at the second box.
    for (const auto& number : numbers) {
        std::optional<double> value;
        try {
            value = Typed_Number(number.Box->text());
        } catch (const clsError& e) {
            return Refuse(e.Description(), number.Box);
        }
        if (!value && number.Missing)
            return Refuse(QString::fromUtf8(number.Missing), number.Box);
        *number.Value = value.value_or(0);
    }
    // On false the dialog stays open without a message of its own, because the callback has
    // already reported the failure.
    if (m_Store(delivery))
        accept();
}
