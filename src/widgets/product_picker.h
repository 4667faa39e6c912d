#pragma once

#include "product_base/product_store.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QStringListModel;

// The product picker: a small pop-up window listing every product by its full name, in the
// table order of the product cursor (item i, from 0, is the product at position i + 1; a product
// without a full name is listed as "[без имени]"). Typed characters make a search text, shown
// below the list, and select the first product whose name contains it in any letter case; while
// a search text is set, the arrow keys step from match to match. Opening it fills the list and
// leaves the product cursor on the first product.
//
// It closes itself, and is deleted, once it has told how it ended:
//  - Product_Chosen: Enter or a double click on a selected product;
//  - Left: it lost the focus (a click elsewhere), with the selected product's position or 1 when
//    none is selected, or Esc with an empty search text (Esc with a search text empties it and
//    the picker stays), with position 1.
// The product window takes either into its card; Pick_Product below takes only a choice.
class clsProduct_Picker : public QWidget
{
    Q_OBJECT
public:
    explicit clsProduct_Picker(QWidget* parent = nullptr);

    QListView* cboProd() const { return m_cboProd; }
    // The items listed and the text of item `index` (from 0).
    int Item_Count() const;
    QString Item_Text(int index) const;
    QLabel* lblBuff() const { return m_lblBuff; }
    const QString& Search_Text() const { return m_Search; }
    // The 1-based position of the selected product; 0 when none is selected.
    int Selected_Position() const;

    // Shows the picker with its top-left corner at the screen point, the list with the focus.
    void Show_At(const QPoint& screen_point);

signals:
    void Product_Chosen(int position);
    void Left(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool Key_Press(int key, const QString& text, Qt::KeyboardModifiers modifiers);
    void Step_To_Match(int direction);
    // The first item from `from` on in the direction that contains the search text; -1 when none.
    int Match(int from, int direction);
    void Select_First_Match();
    void Select_Row(int row);
    void Take();
    void Finish(bool chosen, int position);

    QListView* m_cboProd = nullptr;
    QStringListModel* m_Model = nullptr;
    QLabel* m_lblBuff = nullptr;
    QString m_Search;
    // The items, and the same in lower case, searched on every key.
    QStringList m_Names;
    QStringList m_Lower;
    bool m_Finished = false;
};

// Opens the picker with its top-left corner at the screen point and waits until it closes: the
// product taken with Enter or a double click, or nothing when the picker was left otherwise
// (Esc, a click elsewhere). The product cursor is left on the product taken, or on the first one.
// Engine errors are thrown as clsError.
std::optional<clsPicked_Product> Pick_Product(QWidget* parent, const QPoint& screen_point);
