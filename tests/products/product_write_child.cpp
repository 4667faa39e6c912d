// The child program of the product write-kill test: stores through every write path of the
// product window, generation after generation, until it is killed. It says "ready" once it is
// about to write and "<write> <generation>" once each write has committed, straight to its
// output.

#include "product_write_kill.h"
#include "products/product_store.h"

#include "data/connection_layer.h"
#include "data/product_cursor.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_support.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(int write, int generation)
{
    const QByteArray line = QByteArray::number(write) + ' ' + QByteArray::number(generation) + '\n';
    if (::write(STDOUT_FILENO, line.constData(), std::size_t(line.size())) < 0)
        std::perror("write");
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <base folder> <first generation>\n", argv[0]);
        return 2;
    }
    Set_Default_Base_Names();
    Bases_Dir = QString::fromLocal8Bit(argv[1]);
    Data_Subdir = QStringLiteral("DB");
    const int first = QByteArray(argv[2]).toInt();
    try {
        clsTest_Messages messages;
        Init_Base_List();
        Connect_Base(Calc_Base_File, Nakl_Table);
        Connect_Base(Prod_Base_File, Prod_Table);
        const qlonglong supplier = Read_Suppliers().value(0).ID;
        const qlonglong unit = Read_Units().value(0).ID;
        const QDate day(2024, 9, 1);
        if (::write(STDOUT_FILENO, "ready\n", 6) < 0)
            std::perror("write");
        for (int g = first;; ++g) {
            Store_Product_Names(Kill_Product, Kill_Name(g), Kill_Full_Name(g));
            Say(Names, g);
            clsField_Values fields{{QStringLiteral("Out"), double(g)}};
            for (int n = 1; n <= 12; ++n) {
                fields.append({QStringLiteral("Список%1").arg(n), Kill_Variant(g, n)});
                fields.append({QStringLiteral("Потери%1").arg(n), Kill_Loss(g, n)});
            }
            Store_Product_Fields(Kill_Product, fields);
            Say(Fields, g);
            Store_Seasonal(Kill_Product, g % 2 == 1);
            Say(Seasonal, g);
            Store_New_Product(Kill_New_Product(g), Kill_New_Product(g));
            Say(New_Product, g);
            // Every product added by an earlier generation goes.
            const QStringList names = Product_Full_Names();
            for (int p = names.size(); p >= 1; --p) {
                if (!names[p - 1].startsWith(QStringLiteral("Новый ")) || names[p - 1] == Kill_New_Product(g))
                    continue;
                const std::optional<clsPicked_Product> product = Product_At(p);
                Delete_Product(product->Code);
            }
            Say(Drop_Products, g);
            Store_Price_Row(Kill_Price_Row, g, g / 10.0, Kill_Unit(g));
            Say(Price, g);
            Add_Delivery({Kill_Delivered, supplier, double(g), g * 2.0, 0, day, unit});
            Say(Delivery, g);
            for (const clsPrice_Row& row : Read_Price_Rows(Kill_Delivered))
                if (row.Kol.toDouble() < g)
                    Delete_Delivery(row.ID);
            Say(Drop_Deliveries, g);
            Store_Markup_Rule(Kill_Product, Kill_Sale_Point, std::nullopt, double(g), day);
            Say(Rule, g);
            messages.Clear();
        }
    } catch (const clsError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.Description()));
        return 1;
    }
}
