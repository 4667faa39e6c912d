#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>

class QAction;
class QMenu;
class QWidget;

// The pop-up menu of the windows over a QMenu. Items are numbered 1.. in the order added,
// separators and sub-items included; an item that is given sub-items opens them. Choosing an
// item raises Item_Chosen with its number; each window dispatches on that number.
class clsPopup_Menu : public QObject
{
    Q_OBJECT
public:
    // `owner`: the control the menu belongs to (a tree or grid); the menu is its child.
    explicit clsPopup_Menu(QWidget* owner);
    ~clsPopup_Menu() override;

    QMenu* Menu() const { return m_Menu; }
    QWidget* Owner() const { return m_Owner; }

    void Clear_Items();
    // Adds an item and returns its number. A caption of "-" makes a separator. `parent` is the
    // number of an earlier item (0: top level); a number that names no item, or a separator,
    // throws clsError Err::Subscript_Out_Of_Range and adds nothing. The help text is shown as
    // the item's tooltip and status tip.
    int Add_Item(const QString& caption, const QString& help_text = {}, const QVariant& item_data = {},
                 int parent = 0, bool enabled = true, const QString& key = {});

    int Item_Count() const { return int(m_Items.size()); }
    // Item properties by number; a number outside 1..Item_Count throws clsError
    // Err::Subscript_Out_Of_Range.
    QString Item_Caption(int number) const;
    QString Item_Help_Text(int number) const;
    QVariant Item_Data(int number) const;
    int Item_Parent(int number) const;
    QString Item_Key(int number) const;
    bool Item_Enabled(int number) const;
    bool Is_Separator(int number) const;
    void Enable_Item(int number, bool enabled);
    // The QAction of an item (for tests and for shortcuts).
    QAction* Item_Action(int number) const;

    // The look: flat, gradient highlight of the item under the mouse, button-like highlight,
    // header style. Appearance only.
    void Set_Look(bool flat, bool gradient_highlight, bool button_highlight = false, int header_style = 0);
    // Reads "Popup_Meh_XP" (flat) and "Popup_Meh_GradientHighlight" of the settings section
    // (a window's caption), each "True"/"False" with the default "False", and applies them.
    // The keys are never written.
    void Apply_Look_Settings(const QString& section);
    bool Flat() const { return m_Flat; }
    bool Gradient_Highlight() const { return m_Gradient; }

    // Shows the menu modally at a point in the owner's coordinates, or at a screen point;
    // raises Item_Chosen when an item is chosen and returns its number (0: none).
    int Show_At(const QPoint& owner_point);
    int Show_At_Screen(const QPoint& screen_point);

    // Raises Item_Chosen for an item as if the user had chosen it; a disabled item, a
    // separator or an item that opens sub-items is not chosen (returns false).
    bool Choose(int number);

signals:
    void Item_Chosen(int number);

private:
    struct Item
    {
        QAction* Action = nullptr;
        QMenu* Sub_Menu = nullptr;  // created when the item gets its first sub-item
        QString Caption;
        QString Help_Text;
        QVariant Data;
        QString Key;
        int Parent = 0;
        bool Separator = false;
    };
    const Item& At(int number) const;
    QMenu* Menu_Of(int parent);
    void Apply_Style();

    QWidget* m_Owner;
    QMenu* m_Menu;
    QList<Item> m_Items;
    bool m_Flat = false;
    bool m_Gradient = false;
    bool m_Button_Highlight = false;
    int m_Header_Style = 0;
};
