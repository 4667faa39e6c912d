/*
 * Reads products for a picker through the one shared product cursor, so a call here also changes
 * the position other users of that cursor see.
 */
#include "products/product_store.h"

#include "data/product_cursor.h"
#include "model/error.h"

namespace {

QString Text_Of(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

}

QStringList Product_Full_Names() { return Product_Cursor().Column_Texts(QStringLiteral("Имя2")); }

std::optional<clsPicked_Product> Product_At(int position)
{
    clsProduct_Cursor& cursor = Product_Cursor();
    if (!cursor.Move_To(position))
        return std::nullopt;
    clsPicked_Product product;
    product.Name = Text_Of(cursor.Field(QStringLiteral("Имя")));
    product.Full_Name = Text_Of(cursor.Field(QStringLiteral("Имя2")));
    const std::optional<qlonglong> code = cursor.Code();
    // Checked after the names are read so that the message can name the product; the cursor has
    // already moved when this throws.
    if (!code)
        throw clsError(Err::Type_Mismatch,
                       QStringLiteral("Код продукта \"%1\" не является целым числом").arg(product.Full_Name));
    product.Code = *code;
    return product;
}
