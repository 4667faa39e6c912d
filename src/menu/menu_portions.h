#pragma once

#include <QLabel>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTreeWidgetItem;
class clsMenu_Tree_View;
class clsNumber_Edit;
class clsProds;

// The portions of the menu's dishes and what they come to: a dish's portions are kept in its
// header (Portions), typed in the window's portions field, stored and read with the menu.

// Portions, cost and sales of dishes: the cost of a portion is the sum of its lines' costs, its
// sale price that cost raised by the dish's markup, rounded to the kopeck as the menu prints it.
struct clsPortion_Totals
{
    long long Portions = 0;
    double Cost = 0;
    double Sales = 0;
};

// Of variant j (1-based row of Menu_Variants; nothing for one without dishes), and of the whole
// day, every variant of the workspace.
clsPortion_Totals Variant_Portion_Totals(int variant);
clsPortion_Totals Day_Portion_Totals();

// "<label>: порций 200, себестоимость 1234,56, продажа 1500,00".
QString Portion_Totals_Text(const QString& label, const clsPortion_Totals& totals);

// A line of totals that ends in "…" where its place is too narrow; its tooltip holds it whole.
class clsElided_Label : public QLabel
{
    Q_OBJECT
public:
    explicit clsElided_Label(QWidget* parent = nullptr);
    // As little as a few letters: the place decides the width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The window's part: the field "txtPortions" (a count, 0 … 100 000, named "Порций" in its
// refusals) shows the portions of the dish selected in the menu tree and is disabled for any
// other node; blank stands for 0. Enter, or leaving the field, takes the typed count into the
// dish's header (a refusal is said and the field shows the dish's portions again), the tree is
// rebuilt and `changed` is called; Esc gives the field back what the dish holds. The two labels show the totals of the selected node's variant and of the
// day after every rebuild of the tree.
class clsMenu_Portions : public QObject
{
    Q_OBJECT
public:
    clsMenu_Portions(clsMenu_Tree_View* tree, clsNumber_Edit* txtPortions, QLabel* lblVariant, QLabel* lblDay,
                     std::function<void()> changed);

    // Shows the selected dish's portions and the totals again.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Take_Portions();
    void Show_Totals();
    int Selected_Variant() const;

    clsMenu_Tree_View* m_Tree;
    clsNumber_Edit* m_txtPortions;
    QLabel* m_lblVariant;
    QLabel* m_lblDay;
    std::function<void()> m_Changed;
    // The dish whose portions the field shows, and the text it was shown with.
    std::shared_ptr<clsProds> m_Dish;
    QString m_Shown;
    bool m_Taking = false;
};
