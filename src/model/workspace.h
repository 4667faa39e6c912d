#pragma once

#include "model/records.h"

#include <memory>
#include <vector>

// A 1-based array whose entries are created on first access.
template <class T>
class clsSlots
{
public:
    int Upper() const { return int(m_Items.size()); }
    void Resize(int count) { m_Items.resize(std::size_t(count < 0 ? 0 : count)); }
    void Clear() { m_Items.clear(); }

    // Whether entry i holds a list yet (no entry is created).
    bool Has(int i) const { return i >= 1 && i <= Upper() && m_Items[std::size_t(i - 1)]; }

    // Entry i, created empty when it holds nothing yet; a position out of range is an error.
    std::shared_ptr<T> operator()(int i)
    {
        if (i < 1 || i > Upper())
            throw Program_Error(Err::Subscript_Out_Of_Range);
        auto& item = m_Items[std::size_t(i - 1)];
        if (!item)
            item = std::make_shared<T>();
        return item;
    }
    void Set(int i, std::shared_ptr<T> item)
    {
        if (i < 1 || i > Upper())
            throw Program_Error(Err::Subscript_Out_Of_Range);
        m_Items[std::size_t(i - 1)] = std::move(item);
    }

private:
    std::vector<std::shared_ptr<T>> m_Items;
};

// The in-memory menu shared by the menu window and the costing and export commands.

struct Menu_Variant_Row
{
    QString Name;
    QString Number;   // the row's own number as decimal text
};

// Variant rows 1..N (element 0 is row 1).
inline std::vector<Menu_Variant_Row> Menu_Variants;
// One colRation per variant; its colBludo lists the variant's dish headers.
inline clsSlots<colRation> Variant_Dishes;
// Product-line slots; a dish header's ID names its slot.
inline clsSlots<colBludo> Menu_Dishes;

// The state at start-up: one slot, holding no list yet.
void Create_Menu_Dishes();
