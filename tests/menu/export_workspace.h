#pragma once

// A menu workspace filled by hand for the export commands' tests, with the templates of
// the build in a base folder of their own and the workbooks stored in its "out" folder.

#include "settings/helpers.h"
#include "model/shared_values.h"
#include "model/progress.h"
#include "model/workspace.h"

#include "support/template_base.h"
#include "support/test_support.h"

#include <functional>
#include <memory>

struct clsDish_Input
{
    clsDish_Input(QString name, QString group, QList<double> costs, double sv = 0, QString number = {},
                  QString out = QStringLiteral("200"))
        : Name(std::move(name)), Group(std::move(group)), Costs(std::move(costs)), SV(sv), Number(std::move(number)),
          Out(std::move(out))
    {
    }

    QString Name;
    QString Group;          // display name of the recipe base
    QList<double> Costs;    // En of each product line
    double SV = 0;
    QString Number;         // ID_Price
    QString Out;
    QList<int> No_Price;    // 0-based lines whose product had no price: they cost 0
};

class clsExport_Workspace
{
public:
    clsExport_Workspace()
    {
        Reset(3);
    }

    QString Out() const { return m_Base.Out(); }
    QString Template(const QString& name) const { return m_Base.Template(name); }

    // count empty variants and one free slot.
    void Reset(int count)
    {
        Menu_Variants.clear();
        Variant_Dishes.Clear();
        Variant_Dishes.Resize(count);
        for (int j = 1; j <= count; ++j) {
            Menu_Variants.push_back({QStringLiteral("Вариант %1").arg(j), QString::number(j)});
            Variant_Dishes(j);
        }
        Create_Menu_Dishes();
        m_Next_Slot = 1;
    }

    // Adds a dish to variant j in the next slot and returns the slot.
    int Add(int j, const clsDish_Input& in)
    {
        const int slot = m_Next_Slot++;
        if (Menu_Dishes.Upper() < slot)
            Menu_Dishes.Resize(slot);
        auto lines = std::make_shared<colBludo>();
        for (qsizetype i = 0; i < in.Costs.size(); ++i) {
            auto p = lines->Add()->clsProds();
            p->FullName = QStringLiteral("%1, продукт %2").arg(in.Name).arg(i + 1);
            p->NameND = in.Name;
            p->out = in.Out;
            p->Brutto = 0.1;
            p->En = in.No_Price.contains(int(i)) ? 0 : in.Costs[i];
            p->No_Price = in.No_Price.contains(int(i));
            p->ID = in.Group;
        }
        Menu_Dishes.Set(slot, lines);
        auto header = Variant_Dishes(j)->colBludo()->Add()->clsProds();
        header->FullName = in.Name;
        header->out = in.Out;
        header->SV = in.SV;
        header->ID = QString::number(slot);
        header->ID_Price = in.Number;
        return slot;
    }

    // The menu tree's keys in the tree's order: each variant, its groups, their dishes.
    QStringList Tree_Keys() const
    {
        QStringList keys;
        for (int j = 1; j <= int(Menu_Variants.size()); ++j) {
            keys << QStringLiteral("mmn") + Code4(j);
            QStringList groups;
            for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
                const auto h = entry->clsProds();
                const QString group = Menu_Dishes(h->ID.toInt())->Item(1)->clsProds()->ID;
                if (!groups.contains(group))
                    groups << group;
            }
            for (int g = 0; g < groups.size(); ++g) {
                keys << QStringLiteral("smn") + Code4(j) + Code4(g + 1);
                for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
                    const auto h = entry->clsProds();
                    if (Menu_Dishes(h->ID.toInt())->Item(1)->clsProds()->ID == groups[g])
                        keys << QStringLiteral("blu") + Code4(j) + Code4(h->ID.toInt());
                }
            }
        }
        return keys;
    }

private:
    clsTemplate_Base m_Base;
    int m_Next_Slot = 1;
};

// A progress that records what it is told and stops when asked to.
class clsTest_Progress : public clsProgress
{
public:
    int Stop_After = -1;   // steps before the stop; -1 never
    int Total = -1;
    QString Title;
    int Steps = 0;
    int Finished = 0;
    QList<bool> Busy_At_Step;
    std::function<bool()> Busy_Probe;
    std::function<void()> On_Step;   // runs at every step, before the answer

    void Start(int total, const QString& title) override
    {
        Total = total;
        Title = title;
    }
    bool Step() override
    {
        ++Steps;
        if (Busy_Probe)
            Busy_At_Step << Busy_Probe();
        if (On_Step)
            On_Step();
        return Stop_After < 0 || Steps < Stop_After;
    }
    void Finish() override { ++Finished; }
};
