#pragma once

#include "nutrition/nutrition_store.h"

#include <QObject>

#include <optional>

class QLabel;
class QWidget;
class clsNumber_Edit;

// The product window's nutrients, per 100 g of the edible part: proteins, fats, carbohydrates
// (grams) and energy (kcal), in the panel "fraNutrients", each through the number editor of its
// kind. A value is stored when its field is left or Enter is pressed, alone, the others kept as
// stored; a blank field stores no value. An empty energy is worked out as 4·P + 9·F + 4·C and
// shown so: grey in its field, "расчётная" beside it. "Импорт..." opens the import of a
// nutrients file, and the product's values are shown again once it closes.
class clsNutrients_Part : public QObject
{
    Q_OBJECT
public:
    explicit clsNutrients_Part(QWidget* parent);

    QWidget* Panel() const { return m_Panel; }
    // The fields in tab order: proteins, fats, carbohydrates, energy.
    clsNumber_Edit* Field(int n) const { return m_Fields[n]; }

    // Shows the stored values of the product (a code below 0: none, the fields cleared).
    void Show(qlonglong code);
    void Set_Enabled(bool enabled);

private:
    void Import_File();
    // Stores the field's typed value if it differs from the stored one.
    void Take(int n);
    void Show_Values();
    // Esc puts the stored value back into the field being typed into.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* m_Panel = nullptr;
    clsNumber_Edit* m_Fields[4] = {};
    QLabel* m_lblWorked = nullptr;
    qlonglong m_Code = -1;
    clsProduct_Nutrients m_Stored;
    bool m_Taking = false;
};
