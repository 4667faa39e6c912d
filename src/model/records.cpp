/*
 * Fills the typed lists of a menu: each Add builds or wraps an item and hands it to Store, which
 * appends it and returns the same shared pointer. A key already in the list makes Store throw
 * before anything is appended, so the list stays as it was.
 */
#include "model/records.h"

std::shared_ptr<clsBludo> colBludo::Add(const QString& key)
{
    return Store(std::make_shared<clsBludo>(), key);
}

std::shared_ptr<clsProds> colProds::Add(const QString& ShortName, const QString& FullName, double Kod,
                                        const QString& out, int16_t Num_In_Base, const QString& ND,
                                        const double (&f)[Figure_Count], const QString& key)
{
    auto p = std::make_shared<clsProds>();
    p->ShortName = ShortName;
    p->FullName = FullName;
    p->Kod = Kod;
    p->out = out;
    p->Num_In_Base = Num_In_Base;
    p->ND = ND;
    // The order here must match the order of the figures in f: f[0] goes to Brutto, f[30] to En. A
    // new figure needs its place here and a larger Figure_Count.
    double* const targets[Figure_Count] = {
        &p->Brutto, &p->Netto, &p->SV, &p->Bel, &p->BelG, &p->BelR, &p->Gir, &p->GirG,
        &p->GirR, &p->MD, &p->Kr, &p->Kl, &p->AO, &p->AM, &p->CGir, &p->CUg,
        &p->Org, &p->Zola, &p->Na, &p->K, &p->Ca, &p->Mg, &p->P, &p->Fe,
        &p->A, &p->B, &p->B1, &p->B2, &p->PP, &p->c, &p->En};
    for (int i = 0; i < Figure_Count; ++i)
        *targets[i] = f[i];
    return Store(std::move(p), key);
}

std::shared_ptr<clsRation> colRation::Add(std::shared_ptr<::clsBludo> bludo, const QString& key)
{
    auto r = std::make_shared<clsRation>();
    // Replaces the empty clsBludo the new clsRation made for itself, even when bludo is null.
    r->clsBludo(std::move(bludo));
    return Store(std::move(r), key);
}

std::shared_ptr<colBludo> colRation::colBludo()
{
    // The created list is kept, so later calls return the same one.
    if (!m_Bludo)
        m_Bludo = std::make_shared<::colBludo>();
    return m_Bludo;
}

std::shared_ptr<clsBaseBlud> colBaseBlud::Add(const QString& NameBlud, const QString& out, const QString& key)
{
    auto b = std::make_shared<clsBaseBlud>();
    b->NameBlud = NameBlud;
    b->out = out;
    return Store(std::move(b), key);
}
