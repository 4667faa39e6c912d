/*
 * Builds the window that shows a finished Price_Report: a table of products whose prices rose and
 * a table of dishes with their cost before and after. It calculates nothing but the cost
 * differences and the rounding for display. The report is copied into table cells while the window
 * is built, so it need not outlive the call.
 */
#include "price_lists/frm_price_report.h"

#include "controls/control_makers.h"
#include "model/number_rules.h"
#include "widgets/import_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Kopecks for a cost, a tenth for a percent; a price per gram keeps what it has.
QString Cost_Text(double cost) { return Number_Text(std::round(cost * 100) / 100); }
// A percent to one decimal, with a plus for a rise. The sign follows the rounded value, so 0.04 is
// shown as zero without a plus.
QString Change_Text(double change)
{
    const double rounded = std::round(change * 10) / 10;
    return (rounded > 0 ? QStringLiteral("+") : QString()) + Number_Text(rounded);
}
// The same for a sum of money, kept to two decimals: 1.236 becomes 123.6, then 124, and is shown
// as 1.24 with a plus.
QString Cost_Change_Text(double change)
{
    const double rounded = std::round(change * 100) / 100;
    return (rounded > 0 ? QStringLiteral("+") : QString()) + Number_Text(rounded);
}

}

// Returns the window hidden; the caller shows it.
QDialog* Make_Price_Report_Window(const Price_Report& report, QWidget* parent)
{
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("frmPriceReport"));
    window->setWindowTitle(QStringLiteral("Отчёт об изменении цен"));
    // The window deletes itself when closed, so a caller that keeps the pointer needs a guarded
    // one such as QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* products = Make_Import_Table(window, "grdProducts",
                                       {QStringLiteral("Продукт"), QStringLiteral("Цена была"), QStringLiteral("Цена стала"),
                                        QStringLiteral("Изменение, %")});
    // The row count has to be set before the cells, because QTableWidget does not place an item in
    // a row that does not exist.
    products->setRowCount(int(report.Products.size()));
    for (int i = 0; i < report.Products.size(); ++i) {
        const Report_Product& p = report.Products[i];
        products->setItem(i, 0, Import_Item(p.Name));
        products->setItem(i, 1, Import_Item(Number_Text(p.Before), true));
        products->setItem(i, 2, Import_Item(Number_Text(p.After), true));
        products->setItem(i, 3, Import_Item(Change_Text(p.Change), true));
    }
    products->resizeColumnsToContents();
    auto* dishes = Make_Import_Table(window, "grdDishes",
                                     {QStringLiteral("База"), QStringLiteral("Блюдо"), QStringLiteral("Себестоимость была"),
                                      QStringLiteral("Себестоимость стала"), QStringLiteral("Изменение")});
    dishes->setRowCount(int(report.Dishes.size()));
    for (int i = 0; i < report.Dishes.size(); ++i) {
        const Report_Dish& d = report.Dishes[i];
        dishes->setItem(i, 0, Import_Item(d.Base));
        dishes->setItem(i, 1, Import_Item(d.Name));
        dishes->setItem(i, 2, Import_Item(Cost_Text(d.Before), true));
        dishes->setItem(i, 3, Import_Item(Cost_Text(d.After), true));
        // The difference is taken from the full costs and rounded afterwards, so it can differ
        // from the two cells beside it: 10.004 and 10.016 are shown as 10 and 10.02, but the
        // change as 0.01.
        dishes->setItem(i, 4, Import_Item(Cost_Change_Text(d.After - d.Before), true));
    }
    dishes->resizeColumnsToContents();
    auto* close = Make_Button(window, "cmdClose", QStringLiteral("Закрыть"));
    // accept() ends in QDialog::done(), which honours WA_DeleteOnClose, so this button frees the
    // window just as closing it does.
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(window);
    // When no price rose, only this heading changes; both tables are still added to the layout.
    layout->addWidget(new QLabel(report.Products.isEmpty()
                                     ? QStringLiteral("Ни одна цена не выросла.")
                                     : QStringLiteral("Продукты, цены которых выросли больше всего (цена за единицу "
                                                      "массы рецептуры с наценками):"),
                                 window));
    layout->addWidget(products, 1);
    layout->addWidget(new QLabel(QStringLiteral("Блюда баз рецептур с этими продуктами, себестоимость по массе брутто "
                                                "по сегодняшним ценам:"),
                                 window));
    // The dishes get twice the share of spare height that the products get.
    layout->addWidget(dishes, 2);
    layout->addLayout(buttons);
    window->resize(760, 560);
    return window;
}
