#pragma once

#include "model/error.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Records and ordered lists that hold a composed menu in memory. Items are shared
// references: an item taken out of a list stays valid while the list holds it, and
// changing it changes the item in the list.

// An ordered list of shared items, 1-based, with optional unique text keys.
template <class T>
class clsKeyed_List
{
public:
    using Item_Ptr = std::shared_ptr<T>;

    std::shared_ptr<T> Item(int index) const
    {
        if (index < 1 || index > Count())
            throw Program_Error(Err::Invalid_Argument);
        return m_Items[std::size_t(index - 1)].Item;
    }
    std::shared_ptr<T> Item(const QString& key) const { return m_Items[std::size_t(Position_Of(key))].Item; }

    int Count() const { return int(m_Items.size()); }

    void Remove(int index)
    {
        if (index < 1 || index > Count())
            throw Program_Error(Err::Invalid_Argument);
        Erase(std::size_t(index - 1));
    }
    void Remove(const QString& key) { Erase(std::size_t(Position_Of(key))); }

    // Enumeration in list order (the items, not the keys).
    class const_iterator
    {
    public:
        using Base = typename std::vector<typename clsKeyed_List::Entry>::const_iterator;
        explicit const_iterator(Base it) : m_It(it) {}
        const std::shared_ptr<T>& operator*() const { return m_It->Item; }
        const_iterator& operator++() { ++m_It; return *this; }
        bool operator==(const const_iterator& other) const { return m_It == other.m_It; }
    private:
        Base m_It;
    };
    const_iterator begin() const { return const_iterator(m_Items.cbegin()); }
    const_iterator end() const { return const_iterator(m_Items.cend()); }

protected:
    // Stores the item at the end, under the key unless it is empty, and returns it.
    std::shared_ptr<T> Store(std::shared_ptr<T> item, const QString& key)
    {
        if (!key.isEmpty()) {
            if (m_Keyed.contains(key))
                throw Program_Error(Err::Key_Already_Used);
            m_Keyed.insert(key, item.get());
        }
        m_Items.push_back({item, key});
        return item;
    }

private:
    struct Entry
    {
        std::shared_ptr<T> Item;
        QString Key;
    };

    int Position_Of(const QString& key) const
    {
        const T* wanted = m_Keyed.value(key, nullptr);
        if (!key.isEmpty() && wanted) {
            for (std::size_t i = 0; i < m_Items.size(); ++i)
                if (m_Items[i].Item.get() == wanted)
                    return int(i);
        }
        throw Program_Error(Err::Invalid_Argument);
    }

    void Erase(std::size_t pos)
    {
        if (!m_Items[pos].Key.isEmpty())
            m_Keyed.remove(m_Items[pos].Key);
        m_Items.erase(m_Items.begin() + std::ptrdiff_t(pos));
    }

    std::vector<Entry> m_Items;
    QHash<QString, const T*> m_Keyed;
};

// One record: the header of a dish in a menu, or one product line of a dish.
class clsProds
{
public:
    QString ShortName;
    QString FullName;
    QVariant Kod;
    int16_t Num_In_Base = 0;
    QString ND;
    double Brutto = 0;
    double Netto = 0;
    double SV = 0;
    double Bel = 0, BelG = 0, BelR = 0;
    double Gir = 0, GirG = 0, GirR = 0;
    double MD = 0, Kr = 0, Kl = 0, AO = 0, AM = 0, CGir = 0, CUg = 0, Org = 0, Zola = 0;
    double Na = 0, K = 0, Ca = 0, Mg = 0, P = 0, Fe = 0;
    double A = 0, B = 0, B1 = 0, B2 = 0, PP = 0, c = 0;
    double En = 0;
    QString out;
    QString Num_Norm;
    int16_t TN_Vid = 0;
    int16_t ID_MB = 0;
    QString Oform;
    int16_t HS_Full = 0;
    QString ID_Price;
    QString NameND;
    QString ID;
    QString ID_Prod;
    int16_t Expand = 0;
    // A product line whose product had no price when it was costed: its En of 0 is no cost,
    // and the menu tree, the card and the menu sheet say so.
    bool No_Price = false;
    // A dish header re-costed at today's prices: the sale price it had before, since the menu
    // was last saved or read; the menu tree shows it beside the new one until the next save.
    std::optional<double> Old_Price;
    // A dish header: the portions of the dish made for the menu's day; 0 when none were given
    // (a menu stored before they were kept).
    int Portions = 0;

    int Form_Num() const { return 0; }
};

// One entry of a colBludo: holds one clsProds, created on first read.
class clsBludo
{
public:
    // Returned by reference: the costing and the menu tree read every line of a menu with it.
    const std::shared_ptr<::clsProds>& clsProds()
    {
        if (!m_Prods)
            m_Prods = std::make_shared<::clsProds>();
        return m_Prods;
    }
    void clsProds(std::shared_ptr<::clsProds> prods) { m_Prods = std::move(prods); }

private:
    std::shared_ptr<::clsProds> m_Prods;
};

class colBludo : public clsKeyed_List<clsBludo>
{
public:
    std::shared_ptr<clsBludo> Add(const QString& key = {});
};

class colProds : public clsKeyed_List<clsProds>
{
public:
    // The 31 figures in the order Brutto, Netto, SV, Bel, BelG, BelR, Gir, GirG, GirR, MD, Kr,
    // Kl, AO, AM, CGir, CUg, Org, Zola, Na, K, Ca, Mg, P, Fe, A, B, B1, B2, PP, c, En.
    static constexpr int Figure_Count = 31;
    std::shared_ptr<clsProds> Add(const QString& ShortName, const QString& FullName, double Kod,
                                  const QString& out, int16_t Num_In_Base, const QString& ND,
                                  const double (&figures)[Figure_Count], const QString& key = {});
};

// A dish of a menu variant: holds one clsBludo, created together with it.
class clsRation
{
public:
    std::shared_ptr<::clsBludo> clsBludo() const { return m_Bludo; }
    void clsBludo(std::shared_ptr<::clsBludo> bludo) { m_Bludo = std::move(bludo); }

private:
    std::shared_ptr<::clsBludo> m_Bludo = std::make_shared<::clsBludo>();
};

class colRation : public clsKeyed_List<clsRation>
{
public:
    std::shared_ptr<clsRation> Add(std::shared_ptr<::clsBludo> bludo, const QString& key = {});

    // The dish headers of the variant, created empty on first read.
    std::shared_ptr<::colBludo> colBludo();
    void colBludo(std::shared_ptr<::colBludo> list) { m_Bludo = std::move(list); }

private:
    std::shared_ptr<::colBludo> m_Bludo;
};

// One dish of a recipe base.
class clsBaseBlud
{
public:
    QString out;
    QString NameBlud;
};

// Description of a recipe base. Each parameter holds either a value or an object reference.
class clsHarBase
{
public:
    QString NameBase;
    QString Table;
    QVariant Param1;
    QVariant Param2;
    std::shared_ptr<void> Param1_Object;
    std::shared_ptr<void> Param2_Object;

    void Set_Param1(const QVariant& value) { Param1 = value; Param1_Object.reset(); }
    void Set_Param1(std::shared_ptr<void> object) { Param1_Object = std::move(object); Param1.clear(); }
};

class colBaseBlud : public clsKeyed_List<clsBaseBlud>
{
public:
    std::shared_ptr<clsBaseBlud> Add(const QString& NameBlud, const QString& out, const QString& key = {});

    std::shared_ptr<::clsHarBase> clsHarBase() const { return m_Har; }
    void clsHarBase(std::shared_ptr<::clsHarBase> har) { m_Har = std::move(har); }

private:
    std::shared_ptr<::clsHarBase> m_Har = std::make_shared<::clsHarBase>();
};
