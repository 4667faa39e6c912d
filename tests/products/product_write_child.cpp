// The child program of the product write-kill test: stores through every write path of the
// product window, generation after generation, until it is killed. It says "ready" once it is
// about to write and "<write> <generation>" once each write has committed, straight to its
// output.

#include "product_write_kill.h"
#include "product_base/product_store.h"

#include "data/product_cursor.h"
#include "support/kill_child.h"

namespace {

void Say(int write, int generation) { Kill_Say(QByteArray::number(write) + ' ' + QByteArray::number(generation)); }

}

int main(int argc, char* argv[])
{
    return Kill_Child_Main(argc, argv, "base folder", [](clsKill_Child& child) {
        Connect_Kill_Bases(child.Folder, 2);
        const qlonglong supplier = Read_Suppliers().value(0).ID;
        const qlonglong unit = Read_Units().value(0).ID;
        const auto unit_id = [](const QString& name) {
            for (const clsNamed_Row& u : Read_Units())
                if (u.Name == name)
                    return u.ID;
            return qlonglong(-1);
        };
        const QDate day(2024, 9, 1);
        Kill_Say("ready");
        for (int g = child.First;; ++g) {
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
            Store_Price_Row(Kill_Price_Row, {double(g), g / 10.0, unit_id(Kill_Unit(g))});
            Say(Price, g);
            Add_Delivery({Kill_Delivered, supplier, double(g), g * 2.0, 0, day, unit});
            Say(Delivery, g);
            for (const clsPrice_Row& row : Read_Price_Rows(Kill_Delivered))
                if (row.Kol.toDouble() < g)
                    Delete_Delivery(row.ID);
            Say(Drop_Deliveries, g);
            Store_Markup_Rule(Kill_Product, Kill_Sale_Point, std::nullopt, double(g), day);
            Say(Rule, g);
            child.Messages.Clear();
        }
    });
}
